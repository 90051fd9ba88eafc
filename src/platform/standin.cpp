// The seam's console pieces for the builds that have no console, the desktop
// and the simulator: a register block in ordinary memory, which the clock
// sequence runs against touching nothing real, and no launcher to return to.
#include <fcntl.h>

#include <cerrno>

#include "platform/platform.h"

namespace {

const std::size_t BLOCK_BYTES = 0x10000;
alignas(4) uint8_t block[BLOCK_BYTES];

}  // namespace

int platformOpenRegisters() {
    // A real descriptor so the trace reads as on the console, but never
    // /dev/mem; /dev/null is there on every Linux, the console's 2.4 included.
    return open("/dev/null", O_RDONLY | O_CLOEXEC);
}

volatile void* platformMapRegisters(int, std::size_t length, uint32_t) {
    if (length > BLOCK_BYTES) {
        errno = EINVAL;
        return nullptr;
    }
    return block;
}

void platformStartLauncher() {}
