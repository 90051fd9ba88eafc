// The entry function: banner, register block, processor clock (clock.cpp), main loop.
#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "core/game.h"
#include "core/main.h"
#include "core/registers.h"
#include "platform/platform.h"

namespace {

const int PROT_READ_WRITE = 3;
const int MAP_SHARED_FLAG = 1;

[[noreturn]] void mainLoop() {
    LoopStamps stamps;
    for (;;) mainLoopPass(stamps);
}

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

uint32_t riseIntervalMs() { return 1000u / static_cast<uint32_t>(game.speed); }

void mainLoopPass(LoopStamps& stamps) {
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
    platformIdle(msUntilNextStep(stamps, now));
}

bool gameStart() {
    std::printf("Pelmora\n");

    int fd = platformOpenRegisters();
    if (fd < 0) {
        std::perror("/dev/mem: open failed");
        return false;
    }
    // Without the trace a failed mapping still shows the whole line.
    bool tracing = platformTracing();
    if (tracing) std::printf("%s opened successfully - fd = %d\n", platformRegisterDevice(), fd);
    char call[64];
    std::snprintf(call, sizeof call, "mmap(%X, %X, %X, %X, %X, %X) ... ", 0u,
                  REGISTER_BLOCK_LENGTH, static_cast<unsigned>(PROT_READ_WRITE),
                  static_cast<unsigned>(MAP_SHARED_FLAG), static_cast<unsigned>(fd),
                  REGISTER_BLOCK_PHYSICAL);
    if (tracing) std::fputs(call, stdout);
    volatile void* block = platformMapRegisters(fd, REGISTER_BLOCK_LENGTH, REGISTER_BLOCK_PHYSICAL);
    if (!block) {
        int error = errno;
        if (!tracing) std::fputs(call, stdout);
        std::printf("failed. errno = %d\n", error);
        return false;
    }
    if (tracing)
        std::printf("OK! (%X)\n", static_cast<unsigned>(reinterpret_cast<uintptr_t>(block)));
    std::fflush(stdout);

    setProcessorClock(block);
    return true;
}

int gameMain() {
    if (!gameStart()) return 0;
    mainLoop();
}
