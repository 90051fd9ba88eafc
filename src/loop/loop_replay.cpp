#include "loop/loop_replay.h"

#include "core/carry.h"
#include "core/game.h"
#include "gfx/text.h"
#include "loop/loop.h"
#include "loop/pass_seam.h"

namespace {

Replay& loaded() {
    static Replay replay;
    return replay;
}

bool isLoaded = false;
void (*endedHook)(const ReplayOutcome&) = nullptr;
GameCarry before;  // the player's, given back when the replay ends

void ended(const ReplayOutcome& outcome) {
    if (endedHook) endedHook(outcome);
    fillTextTable();
    if (before.texts & CARRY_KEYBOARD_TEXTS) useKeyboardTexts();
    if (before.texts & CARRY_TOUCH_TEXTS) useTouchTexts();
    game.setLanguage(before.language);
    game.setDifficulty(before.difficulty);
    game.setVolume(before.volume);
    touchRestore(before.touch);
}

}  // namespace

std::string loopLoadReplay(const std::string& path) {
    isLoaded = false;
    ReplayRead read = readReplayFile(path, &loaded());
    if (read != REPLAY_READ) return replayReadText(read);
    std::string refused = keepReplayRefusal(loaded());
    isLoaded = refused.empty();
    return refused;
}

std::string loopStartReplay(void (*onEnd)(const ReplayOutcome&)) {
    if (!isLoaded) return "is not loaded";
    if (keepReplaying()) return "waits for the replay playing";
    if (game.mode != MODE_TITLE) return "plays only from the title";
    before = gameCarrySave();
    if (!loopCarryRestore(loaded().header.carry)) return replayReadText(REPLAY_DAMAGED);
    endedHook = onEnd;
    keepStartReplay(loaded(), ended);
    return "";
}

void loopRunWholeReplay() {
    while (keepReplaying()) loopPass(loopStamps());
}

void loopLeaveReplay() {
    if (keepReplaying()) keepLeaveReplay();
    if (game.mode == MODE_TITLE) return;
    game.frozen = 0;
    game.setMode(MODE_TITLE);
}
