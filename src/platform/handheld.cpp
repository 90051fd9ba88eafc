// The console itself: its button device, its register block, its launcher.
#define _FILE_OFFSET_BITS 64  // the register block lies above 2 GiB

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>

#include <SDL/SDL.h>

#include "platform/handheld.h"
#include "platform/platform.h"

void platformStartup() {}

uint32_t platformTicks() { return SDL_GetTicks(); }

long platformCalendarSeconds() { return static_cast<long>(std::time(nullptr)); }

int platformOpenButtons() { return open(handheldPaths.buttons, O_RDWR | O_NONBLOCK); }

void platformReadButtons(int handle, uint32_t* word) {
    uint32_t fresh;
    // A short or empty read keeps the last word rather than half of a new one.
    if (read(handle, &fresh, sizeof fresh) == static_cast<ssize_t>(sizeof fresh)) *word = fresh;
}

int platformOpenRegisters() { return open(handheldPaths.registers, O_RDWR); }

volatile void* platformMapRegisters(int fd, std::size_t length, uint32_t physical) {
    void* block = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd,
                       static_cast<off_t>(physical));
    return block == MAP_FAILED ? nullptr : block;
}

void platformStartLauncher() {
    (void)chdir(handheldPaths.launcherDir);
    execl(handheldPaths.launcher, handheldPaths.launcher, static_cast<char*>(nullptr));
}

bool platformQuitRequested() { return false; }
bool platformPauseRequested() { return false; }
bool platformTracing() { return true; }
bool platformPlaySilently() { return false; }

SDL_Surface* platformSetVideoMode(int width, int height, int bpp, uint32_t flags) {
    return SDL_SetVideoMode(width, height, bpp, flags);
}

void platformPresent(SDL_Surface* screen) { SDL_Flip(screen); }

void platformBeginPass() {}
void platformIdle(const LoopStamps&) {}  // the console's loop never sleeps
void platformNoteEffect(const char*) {}
void platformNoteMusic(const char*) {}
void platformNoteLogicFrame() {}
void platformNoteRiseTick() {}
