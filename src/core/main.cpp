// The entry function: banner, register block, processor clock (clock.cpp), then the
// main loop (loop/pass.cpp).
#include <cerrno>
#include <cstdio>

#include "core/game.h"
#include "core/main.h"
#include "core/registers.h"
#include "loop/loop.h"
#include "platform/platform.h"

namespace {

const int PROT_READ_WRITE = 3;
const int MAP_SHARED_FLAG = 1;

}  // namespace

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
    loopForever();
}
