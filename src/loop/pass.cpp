// One pass of the main loop: the buttons, the animations, a logic frame when
// one is due, a rise tick when one is due; then how long until the next.
#include <algorithm>

#include "core/game.h"
#include "loop/loop.h"
#include "platform/platform.h"

namespace {

uint32_t remainingMs(uint32_t now, uint32_t since, uint32_t period) {
    uint32_t elapsed = now - since;
    return elapsed >= period ? 0u : period - elapsed;
}

// Milliseconds until the next logic frame, rise tick or animation step is
// due, 0 if one is due now, by the rules of the loop and of stepAnimations().
// Kept out of the pass, which runs it only now and then.
[[gnu::cold]] uint32_t workOutNextStep(const LoopStamps& stamps, uint32_t now) {
    uint32_t wait = std::min(remainingMs(now, stamps.logic, LOGIC_FRAME_GAP_MS + 1),
                             remainingMs(now, stamps.rise, riseIntervalMs()));
    for (const AnimPlayer& player : game.players)
        if (player.visible && player.running)
            wait = std::min(wait, remainingMs(now, player.lastStepTicks,
                                              static_cast<uint32_t>(1000 / player.fps)));
    return wait;
}

// Only a logic frame, a rise tick or an animation step moves the next step,
// and each comes only once the last answer has run out; until then that
// answer counts down, so a quiet pass costs the console a few instructions.
uint32_t msUntilNextStep(LoopStamps& stamps, uint32_t now) {
    if (uint32_t wait = remainingMs(now, stamps.answeredAt, stamps.nextStepIn)) return wait;
    stamps.answeredAt = now;
    stamps.nextStepIn = workOutNextStep(stamps, now);
    return stamps.nextStepIn;
}

}  // namespace

namespace {

LoopStamps programStamps;  // constant-initialised: ready before any static construction

}  // namespace

LoopStamps& loopStamps() { return programStamps; }

uint32_t riseIntervalMs() { return 1000u / static_cast<uint32_t>(game.speed); }

uint32_t loopPass(LoopStamps& stamps) {
    platformBeginPass();
    if (platformQuitRequested()) game.quitGame();
    game.pollEvents();
    game.stepAnimations();
    // The stamp is taken after drawing, so a frame period is its own cost
    // plus the gap.
    if (static_cast<uint32_t>(platformTicks() - stamps.logic) > LOGIC_FRAME_GAP_MS) {
        game.updateFrame();
        game.settleBoard();
        game.renderFrame();
        stamps.logic = platformTicks();
        platformNoteLogicFrame();
    }
    // One reading for the rise check and the idle: on the console the clock
    // is a system call.
    uint32_t now = platformTicks();
    if (static_cast<uint32_t>(now - stamps.rise) >= riseIntervalMs()) {
        game.riseTick();
        stamps.rise = now = platformTicks();
        platformNoteRiseTick();
    }
    return msUntilNextStep(stamps, now);
}

void mainLoopPass(LoopStamps& stamps) { platformIdle(loopPass(stamps)); }

void loopForever() {
    LoopStamps& stamps = loopStamps();
    for (;;) mainLoopPass(stamps);
}
