// The processor clock change, through the register block the entry
// function mapped.
#include <csignal>
#include <cstdio>

#include "core/registers.h"
#include "platform/platform.h"

namespace {

const uint32_t MAX_POLLS_PER_TICK = 1u << 22;

}  // namespace

void setProcessorClock(volatile void* block, uint32_t settleMs) {
    // No signal may end the process while interrupts are masked.
    sigset_t all, before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    reg16(block, REG_CLOCK_SETTING) = CLOCK_200_MHZ;
    uint32_t savedMask = reg32(block, REG_INTERRUPT_MASK);
    reg32(block, REG_INTERRUPT_MASK) = MASK_WHILE_CHANGING;
    uint32_t start = platformTicks(), seen = start, pollsSinceTick = 0;
    bool settled;
    for (;;) {
        settled = (reg16(block, REG_CLOCK_STATUS) & 1u) == 0;
        if (settled) break;
        uint32_t now = platformTicks();
        if (static_cast<uint32_t>(now - start) >= settleMs) break;
        // With the timer's interrupt masked the clock itself may stand still.
        pollsSinceTick = now == seen ? pollsSinceTick + 1 : 0;
        seen = now;
        if (pollsSinceTick >= MAX_POLLS_PER_TICK) break;
    }
    reg32(block, REG_INTERRUPT_MASK) = savedMask;
    sigprocmask(SIG_SETMASK, &before, nullptr);
    if (!settled) {
        std::printf("Processor clock change did not settle within %u ms; carrying on\n",
                    static_cast<unsigned>(settleMs));
        std::fflush(stdout);
    }
}
