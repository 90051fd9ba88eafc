// The entry function: banner, register block, processor clock, main loop.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>

#include "core/game.h"
#include "core/main.h"
#include "platform/platform.h"

namespace {

const uint32_t REGISTER_BLOCK_PHYSICAL = 0xC0000000u;
const uint32_t REGISTER_BLOCK_LENGTH = 0x10000u;  // bytes
const int PROT_READ_WRITE = 3;
const int MAP_SHARED_FLAG = 1;

const uint32_t REG_CLOCK_SETTING = 0x910;  // 16 bits
const uint32_t REG_INTERRUPT_MASK = 0x808; // 32 bits
const uint32_t REG_CLOCK_STATUS = 0x902;   // 16 bits, bit 0 set while changing
const uint16_t CLOCK_200_MHZ = 0x4904;
const uint32_t MASK_WHILE_CHANGING = 0xFF8FFFE7u;
const uint32_t MAX_POLLS_PER_TICK = 1u << 22;

volatile uint16_t* reg16(volatile void* block, uint32_t offset) {
    return reinterpret_cast<volatile uint16_t*>(static_cast<volatile uint8_t*>(block) + offset);
}

volatile uint32_t* reg32(volatile void* block, uint32_t offset) {
    return reinterpret_cast<volatile uint32_t*>(static_cast<volatile uint8_t*>(block) + offset);
}

uint32_t riseIntervalMs() { return 1000u / static_cast<uint32_t>(game.speed); }

[[noreturn]] void mainLoop() {
    LoopStamps stamps;
    for (;;) mainLoopPass(stamps);
}

}  // namespace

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

void setProcessorClock(volatile void* block, uint32_t settleMs) {
    // No signal may end the process while interrupts are masked.
    sigset_t all, before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    *reg16(block, REG_CLOCK_SETTING) = CLOCK_200_MHZ;
    uint32_t savedMask = *reg32(block, REG_INTERRUPT_MASK);
    *reg32(block, REG_INTERRUPT_MASK) = MASK_WHILE_CHANGING;
    uint32_t start = platformTicks(), seen = start, pollsSinceTick = 0;
    bool settled;
    for (;;) {
        settled = (*reg16(block, REG_CLOCK_STATUS) & 1u) == 0;
        if (settled) break;
        uint32_t now = platformTicks();
        if (static_cast<uint32_t>(now - start) >= settleMs) break;
        // With the timer's interrupt masked the clock itself may stand still.
        pollsSinceTick = now == seen ? pollsSinceTick + 1 : 0;
        seen = now;
        if (pollsSinceTick >= MAX_POLLS_PER_TICK) break;
    }
    *reg32(block, REG_INTERRUPT_MASK) = savedMask;
    sigprocmask(SIG_SETMASK, &before, nullptr);
    if (!settled) {
        std::printf("Processor clock change did not settle within %u ms; carrying on\n",
                    static_cast<unsigned>(settleMs));
        std::fflush(stdout);
    }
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
