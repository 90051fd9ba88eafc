#include "loop/loop_driver.h"

#include <SDL/SDL_keysym.h>

#include "keep/keep.h"
#include "loop/loop.h"
#include "loop/loop_replay.h"
#include "platform/platform.h"

namespace {

const uint32_t PAUSED_NAP_MS = 10;

// The game's time runs from gameBase at the host's hostBase, `speed` times
// as fast (a live game always at 1), standing still while paused.
uint32_t hostBase = 0, gameBase = 0, speed = 1;
bool paused = false;
bool started = false;
bool wasReplaying = false;
uint32_t lastTick = 0;  // of the last pass run
uint32_t liveTick = 0;  // of the last live pass
uint32_t stepped = 0;   // the loop's own clock: when the next live pass is due
uint32_t capped = 0;    // the replay's tick whose long step was last shortened

uint32_t gameNow(uint32_t now) { return paused ? gameBase : gameBase + (now - hostBase) * speed; }

// The tick of the next pass: the replay's next, or the loop's own clock.
bool nextTick(uint32_t* tick) {
    if (keepReplaying()) return keepNextReplayTick(tick);
    *tick = stepped;
    return true;
}

// A replay begun or ended: its pace, or the live clock going on from where
// it stood before the replay (the game's stamps of the replay's clock are
// far off it either way, and wrap: each is due at once), from now.
void changeOver(uint32_t now) {
    wasReplaying = keepReplaying();
    speed = 1;
    paused = false;
    if (!wasReplaying) lastTick = liveTick;
    uint32_t next = stepped;
    nextTick(&next);
    hostBase = now;
    gameBase = next;
    capped = next;  // its first step is not the recording's
}

}  // namespace

int loopRunDue(uint32_t now) {
    if (!started) {
        started = true;
        hostBase = now;
        gameBase = stepped;
    }
    int ran = 0;
    for (uint32_t next = 0;; ++ran) {
        if (keepReplaying() != wasReplaying) changeOver(now);
        if (!nextTick(&next)) break;
        if (wasReplaying && next - lastTick > REPLAY_LONGEST_STEP_MS && capped != next) {
            gameBase += next - lastTick - REPLAY_LONGEST_STEP_MS;
            capped = next;
        }
        int32_t late = static_cast<int32_t>(gameNow(now) - next);
        if (late < 0) break;
        if (late > static_cast<int32_t>(CATCH_UP_MS) && !paused) {
            hostBase = now;
            gameBase = next + CATCH_UP_MS;
        }
        uint32_t wait = loopPass(loopStamps());
        lastTick = next;
        if (wasReplaying) continue;
        liveTick = next;
        stepped = next + (wait > 0 ? wait : 1);
    }
    return ran;
}

uint32_t loopDueIn(uint32_t now) {
    if (keepReplaying() != wasReplaying) changeOver(now);
    uint32_t next = 0;
    if (paused || !nextTick(&next)) return PAUSED_NAP_MS;
    int32_t ahead = static_cast<int32_t>(next - gameNow(now));
    if (ahead <= 0) return 0;
    return (static_cast<uint32_t>(ahead) + speed - 1) / speed;
}

uint32_t loopSteppedTick() { return stepped; }

bool loopInputDue(uint32_t at, uint32_t* tick) {
    uint32_t t = gameBase + (at - hostBase);
    if (static_cast<int32_t>(t - stepped) > 0) return false;
    // One that came before a dropped span belongs to the first pass after it.
    *tick = static_cast<int32_t>(t - liveTick) < 0 ? liveTick : t;
    return true;
}

bool loopReplayKey(int sym, bool down, uint32_t now) {
    if (!keepReplaying() || (sym != SDLK_SPACE && sym != SDLK_RIGHT && sym != SDLK_ESCAPE))
        return false;
    if (!down) return true;
    loopAnchor(now);
    if (sym == SDLK_ESCAPE) loopLeaveReplay();
    if (sym == SDLK_SPACE) paused = !paused;
    if (sym == SDLK_RIGHT) speed = speed == 1 ? REPLAY_FAST : 1;
    return true;
}

bool loopReplayPaused() { return keepReplaying() && paused; }
bool loopReplayFast() { return keepReplaying() && speed == REPLAY_FAST; }

void loopAnchor(uint32_t now) {
    uint32_t game = gameNow(now), next = game;
    // Time the host let go by unrun is dropped, not caught up.
    if (nextTick(&next) && static_cast<int32_t>(game - next) > 0) game = next;
    gameBase = game;
    hostBase = now;
}
