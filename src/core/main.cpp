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
    if (static_cast<uint32_t>(platformTicks() - stamps.rise) >= riseIntervalMs()) {
        game.riseTick();
        stamps.rise = platformTicks();
        platformNoteRiseTick();
    }
    platformIdle(stamps);
}

uint32_t msUntilNextStep(const LoopStamps& stamps) {
    uint32_t now = platformTicks();
    auto remaining = [now](uint32_t since, uint32_t period) {
        uint32_t elapsed = now - since;
        return elapsed >= period ? 0u : period - elapsed;
    };
    uint32_t wait = std::min(remaining(stamps.logic, LOGIC_FRAME_GAP_MS + 1),
                             remaining(stamps.rise, riseIntervalMs()));
    // The periods of stepAnimations().
    for (const AnimPlayer& player : game.players)
        if (player.visible && player.running)
            wait = std::min(wait, remaining(player.lastStepTicks,
                                            static_cast<uint32_t>(1000 / player.fps)));
    return wait;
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
