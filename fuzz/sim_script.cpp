// The simulator's script reader with any text for a script. The reader is
// compiled into this file, so that its state can be reset between inputs;
// its ends (the script's end, an error line, a broken invariant) come back
// here instead of ending the process, through the link's --wrap of exit
// and _Exit. Shots are answered without writing anything.
#include <setjmp.h>
#include <sanitizer/lsan_interface.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "../src/platform/sim/sim_script.cpp"
#include "cpu_limit.h"
#include "loop/pass_input.h"

namespace {

uint32_t clock = 0;
jmp_buf scriptEnded;
bool reading = false;

// Passes before giving up on a script that keeps waiting; each pass after
// the first goes straight to the end of the wait.
const int MOST_PASSES = 4096;

}  // namespace

extern "C" [[noreturn]] void __real_exit(int status);
extern "C" [[noreturn]] void __real__Exit(int status);

extern "C" [[noreturn]] void __wrap_exit(int status) {
    if (reading) longjmp(scriptEnded, 1);
    __real_exit(status);
}

extern "C" [[noreturn]] void __wrap__Exit(int status) {
    if (reading) longjmp(scriptEnded, 1);
    __real__Exit(status);
}

uint32_t platformTicks() { return clock; }
uint32_t simTicks() { return clock; }
// No game here to ask again.
void loopReadAgain() {}
void loopReset() {}
void simSetTicks(uint32_t ticks) { clock = ticks; }
void simSetCalendar(long) {}
void simSetButtons(uint32_t) {}
bool simWritePng(const char* path, SDL_Surface*) { return path[0] != '\0'; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const CpuLimit limit;
    if (size == 0) return 0;
    std::vector<char> text(data, data + size);
    std::FILE* script = fmemopen(text.data(), text.size(), "r");
    if (!script) return 0;
    std::memset(static_cast<void*>(&game), 0, sizeof game);
    game.mode = MODE_PLAY;  // so that `check` looks at the well
    waiting = false;
    checking = false;
    heldButtons = 0;
    lineNumber = 0;
    clock = 0;
    simTouchReset();
    simSetScript(script, "fuzz");
    // The reader's own exits leave what they hold to the process's end.
    __lsan_disable();
    reading = true;
    if (setjmp(scriptEnded) == 0) {
        for (int pass = 0; pass < MOST_PASSES; ++pass) {
            simScriptPass();
            simCheckpoint("pass");
            // As a pass takes them.
            PassInput taken;
            simTakeTouches(&taken);
            if (waiting) clock = waitUntil;
        }
    }
    reading = false;
    __lsan_enable();
    std::fclose(script);
    return 0;
}
