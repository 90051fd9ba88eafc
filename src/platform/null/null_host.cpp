// Every seam call's default, for a machine that has nothing to say: no
// buttons, no touches, no trace; a register block in ordinary memory, which
// the clock sequence runs against touching nothing real, and no launcher to
// return to; sound that plays on silently when no device opens. Each is
// weak: a host defines only the calls it answers otherwise, and those win
// at the link (every host's files are linked whole, never picked from an
// archive, so no default can stand in for a host's own call unseen).
#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <SDL/SDL.h>

#include "platform/platform.h"

#define PELMORA_DEFAULT __attribute__((weak))

namespace {

const std::size_t BLOCK_BYTES = 0x10000;
alignas(4) uint8_t block[BLOCK_BYTES];

}  // namespace

PELMORA_DEFAULT void platformStartup() {}
PELMORA_DEFAULT uint32_t platformTicks() { return SDL_GetTicks(); }
PELMORA_DEFAULT long platformCalendarSeconds() { return 0; }
PELMORA_DEFAULT int platformOpenButtons() { return -1; }
PELMORA_DEFAULT void platformReadButtons(int, uint32_t*) {}

PELMORA_DEFAULT int platformOpenRegisters() {
    // A real descriptor so the trace reads as on the console, but never
    // /dev/mem; /dev/null is there on every Linux, the console's 2.4 included.
    return open("/dev/null", O_RDONLY | O_CLOEXEC);
}

PELMORA_DEFAULT volatile void* platformMapRegisters(int, std::size_t length, uint32_t) {
    if (length > BLOCK_BYTES) {
        errno = EINVAL;
        return nullptr;
    }
    return block;
}

PELMORA_DEFAULT void platformStartLauncher() {}
PELMORA_DEFAULT bool platformQuitRequested() { return false; }
PELMORA_DEFAULT bool platformPauseRequested() { return false; }
PELMORA_DEFAULT bool platformTracing() { return false; }

PELMORA_DEFAULT bool platformPlaySilently() {
    std::printf("No audio device (%s): playing without sound\n", SDL_GetError());
    std::fflush(stdout);
    // SDL counts audio as started even when it found no driver.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return true;
}

PELMORA_DEFAULT int platformAudioBuffer(int consoleFrames) { return consoleFrames; }
PELMORA_DEFAULT const char* platformRegisterDevice() {
    return "/dev/mem stand-in (ordinary memory)";
}

PELMORA_DEFAULT SDL_Surface* platformSetVideoMode(int width, int height, int bpp,
                                                  uint32_t flags) {
    return SDL_SetVideoMode(width, height, bpp, flags);
}

PELMORA_DEFAULT void platformPresent(SDL_Surface* screen) { SDL_Flip(screen); }
PELMORA_DEFAULT void platformBeginPass() {}
PELMORA_DEFAULT void platformIdle(uint32_t) {}
PELMORA_DEFAULT bool platformHasTouch() { return false; }

PELMORA_DEFAULT bool platformTakeTouch(TouchPoint* out) {
    *out = TouchPoint{0, 0, 0};
    return false;
}

PELMORA_DEFAULT void platformNoteEffect(const char*) {}
PELMORA_DEFAULT void platformNoteMusic(const char*) {}
PELMORA_DEFAULT void platformNoteLogicFrame() {}
PELMORA_DEFAULT void platformNoteRiseTick() {}
PELMORA_DEFAULT void platformNoteAcceptedPress(int, uint32_t) {}
PELMORA_DEFAULT void platformNoteMode(int) {}
