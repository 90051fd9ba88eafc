// The console's register block: where it lies, the registers the processor
// clock change touches, and the change itself (clock.cpp). The block is
// whatever the platform maps: the hardware on the console, plain memory
// elsewhere.
#ifndef PELMORA_REGISTERS_H
#define PELMORA_REGISTERS_H

#include <cstdint>

const uint32_t REGISTER_BLOCK_PHYSICAL = 0xC0000000u;
const uint32_t REGISTER_BLOCK_LENGTH = 0x10000u;  // bytes

const uint32_t REG_CLOCK_SETTING = 0x910;   // 16 bits
const uint32_t REG_INTERRUPT_MASK = 0x808;  // 32 bits
const uint32_t REG_CLOCK_STATUS = 0x902;    // 16 bits, bit 0 set while changing
const uint16_t CLOCK_200_MHZ = 0x4904;
const uint32_t MASK_WHILE_CHANGING = 0xFF8FFFE7u;

inline volatile uint16_t& reg16(volatile void* block, uint32_t offset) {
    return *reinterpret_cast<volatile uint16_t*>(static_cast<volatile uint8_t*>(block) + offset);
}

inline volatile uint32_t& reg32(volatile void* block, uint32_t offset) {
    return *reinterpret_cast<volatile uint32_t*>(static_cast<volatile uint8_t*>(block) + offset);
}

// Sets the processor clock through a mapped register block, waiting at most
// settleMs for the change to finish.
const uint32_t CLOCK_SETTLE_MS = 50;
void setProcessorClock(volatile void* block, uint32_t settleMs = CLOCK_SETTLE_MS);

#endif
