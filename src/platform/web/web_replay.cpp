#include "platform/web/web_replay.h"

#include <cstdint>
#include <string>

#include <emscripten.h>
#include <SDL/SDL.h>

#include "core/game.h"
#include "core/main.h"
#include "gfx/text.h"
#include "input/touch.h"
#include "keep/keep.h"
#include "keep/keep_show.h"
#include "platform/web/web_keep.h"

namespace {

const uint32_t FAST = 4;
// A longer step of the replay's clock between two answers (the machine
// stalled while it was recorded, or a tab was hidden) is shown as this long.
const uint32_t LONGEST_STEP_MS = 2000;
// However late the page is, one frame runs no more than these.
const int MOST_PASSES = 240;

LoopStamps* loopStamps = nullptr;
bool paused = false;
uint32_t speed = 1;
// The replay's time runs from replayBase at pageBase, `speed` times as fast.
uint32_t pageBase = 0, replayBase = 0;
uint32_t stepCapped = 0;  // the tick whose long step was last shortened
bool ended = false;
ReplayOutcome outcome;
std::string playing;

// What the player had before the replay set its own.
struct Before {
    int language = 1, difficulty = 0, volume = 0;
    bool keyboardTexts = false, touchTexts = false;
    TouchCarry touch;
} before;

uint32_t pageNow() { return static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now())); }

void endedHere(const ReplayOutcome& how) {
    ended = true;
    outcome = how;
}

// Back to the title, with the player's own settings and texts.
void finish() {
    ended = false;
    keepLeaveReplay();
    fillTextTable();
    if (before.keyboardTexts) useKeyboardTexts();
    if (before.touchTexts) useTouchTexts();
    game.setLanguage(before.language);
    game.setDifficulty(before.difficulty);
    game.setVolume(before.volume);
    touchRestore(before.touch);
    webShowRecords(true);
    std::string line = outcome.reached
                           ? playing + " ended at score " + std::to_string(outcome.score)
                           : playing + " stopped: " + outcome.why;
    webKeepSay(line.c_str());
}

}  // namespace

void webReplayUse(LoopStamps* stamps) { loopStamps = stamps; }

void webPlayReplay(const std::string& path, const std::string& what) {
    if (keepReplaying() || !loopStamps) return;
    std::string refused;
    static Replay replay;
    ReplayRead read = readReplayFile(path, &replay);
    if (read != REPLAY_READ) refused = replayReadText(read);
    else if (game.mode != MODE_TITLE) refused = "plays only from the title";
    if (refused.empty()) {
        before.language = game.language;
        before.difficulty = game.difficulty;
        before.volume = game.volume;
        before.keyboardTexts = keyboardTextsUsed();
        before.touchTexts = touchTextsUsed();
        before.touch = touchSave();
        webShowRecords(false);
        refused = keepStartReplay(replay, loopStamps, endedHere);
        if (!refused.empty()) webShowRecords(true);
    }
    if (!refused.empty()) {
        webKeepSay((what + " " + refused).c_str());
        return;
    }
    playing = what;
    paused = false;
    speed = 1;
    ended = false;
    webReplayAnchor();
    webKeepSay((what + " plays").c_str());
}

bool webReplayPasses() {
    if (!keepReplaying() && !ended) return false;
    for (int n = 0; n < MOST_PASSES && keepReplaying() && !paused; ++n) {
        uint32_t next = 0;
        if (keepNextReplayTick(&next)) {
            uint32_t step = next - keepLastTick();
            if (step > LONGEST_STEP_MS && stepCapped != next) {
                replayBase += step - LONGEST_STEP_MS;
                stepCapped = next;
            }
            uint32_t due = pageBase + (next - replayBase) / speed;
            if (static_cast<int32_t>(due - pageNow()) > 0) break;
        }
        mainLoopPass(*loopStamps);
    }
    if (ended) finish();
    return true;
}

int webReplayState() {
    if (!keepReplaying() && !ended) return 0;
    return 8 | (paused ? 16 : 0) | (speed == FAST ? 32 : 0);
}

void webReplayAnchor() {
    pageBase = pageNow();
    replayBase = keepLastTick();
}

void webReplayKey(int sym, bool down) {
    if (!down || !keepReplaying()) return;
    if (sym == SDLK_ESCAPE) keepLeaveReplay();
    if (sym == SDLK_SPACE) paused = !paused;
    if (sym == SDLK_RIGHT) speed = speed == 1 ? FAST : 1;
    webReplayAnchor();
}

extern "C" {

// The page's controls while a replay plays: 0 pause, 1 fast, 2 leave.
EMSCRIPTEN_KEEPALIVE void webReplayControl(int what) {
    const int keys[] = {SDLK_SPACE, SDLK_RIGHT, SDLK_ESCAPE};
    if (what >= 0 && what < 3) webReplayKey(keys[what], true);
}

// A replay file the page wrote into the game's files (the player opened it).
EMSCRIPTEN_KEEPALIVE void webOpenReplay(const char* path, const char* name) {
    webPlayReplay(path, std::string("The replay ") + name);
}

}  // extern "C"
