#include "platform/standin_registers.h"

#include <fcntl.h>

#include <cerrno>

namespace {

const std::size_t BLOCK_BYTES = 0x10000;
alignas(4) uint8_t block[BLOCK_BYTES];

}  // namespace

int standinOpenRegisters() {
    // A real descriptor so the trace reads as on the console, but never
    // /dev/mem; /dev/null is there on every Linux, the console's 2.4 included.
    return open("/dev/null", O_RDONLY | O_CLOEXEC);
}

volatile void* standinMapRegisters(std::size_t length) {
    if (length > BLOCK_BYTES) {
        errno = EINVAL;
        return nullptr;
    }
    return block;
}
