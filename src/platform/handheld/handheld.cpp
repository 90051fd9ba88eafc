// The console itself: its button device, its register block, its launcher.
// The rest is the null host's (null/null_host.cpp): its loop never sleeps, it
// has no touch screen and its notes are silent.
#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <ctime>

#include <SDL/SDL.h>

#include "platform/handheld/handheld.h"
#include "platform/platform.h"

// LinuxThreads' own call; glibc's threads end at exec and it has none.
extern "C" void pthread_kill_other_threads_np() noexcept __attribute__((weak));

namespace {

volatile std::sig_atomic_t quitRequested = 0;

// Only notes the request; the main loop acts on it between passes.
void noteQuitRequest(int) { quitRequested = 1; }

// SDL turns SIGINT and SIGTERM into quit events, which the game drains
// unread; this takes them back.
void catchQuitSignals() {
    struct sigaction action = {};
    action.sa_handler = noteQuitRequest;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

const int SWEEP_LIMIT = 65536;  // descriptors, when /proc cannot list them

// SDL, the mixer and the font engine open files of their own without
// close-on-exec; none of them, and no device, may pass to the launcher.
// Marked rather than closed, so that a launcher that fails to start leaves
// the teardown its files.
void markAllCloseOnExec() {
    if (DIR* listing = opendir("/proc/self/fd")) {
        int own = dirfd(listing);
        while (dirent* entry = readdir(listing)) {
            int fd = std::atoi(entry->d_name);
            if (fd > STDERR_FILENO && fd != own) fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
        closedir(listing);
        return;
    }
    rlimit limit = {};
    int last = SWEEP_LIMIT;
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < static_cast<rlim_t>(last))
        last = static_cast<int>(limit.rlim_cur);
    for (int fd = STDERR_FILENO + 1; fd < last; ++fd) fcntl(fd, F_SETFD, FD_CLOEXEC);
}

}  // namespace

// Caught from the very start; SDL_Init leaves a handler that is not the
// default one in place.
void platformStartup() { catchQuitSignals(); }

bool platformQuitRequested() { return quitRequested != 0; }

uint32_t platformTicks() { return SDL_GetTicks(); }

long platformCalendarSeconds() { return static_cast<long>(std::time(nullptr)); }

int platformOpenButtons() {
    return open(handheldPaths.buttons, O_RDWR | O_NONBLOCK | O_CLOEXEC);
}

void platformReadButtons(int handle, uint32_t* word) {
    uint32_t fresh;
    // A short or empty read keeps the last word rather than half of a new one.
    if (read(handle, &fresh, sizeof fresh) == static_cast<ssize_t>(sizeof fresh)) *word = fresh;
}

int platformOpenRegisters() { return open(handheldPaths.registers, O_RDWR | O_CLOEXEC); }

volatile void* platformMapRegisters(int fd, std::size_t length, uint32_t physical) {
    void* block = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd,
                       static_cast<off_t>(physical));
    return block == MAP_FAILED ? nullptr : block;
}

void platformStartLauncher() {
    markAllCloseOnExec();
    // Under LinuxThreads each thread is a process that exec would leave
    // running, holding the sound device and the game's memory under the
    // launcher. Ending them is no teardown: nothing else is shut down. With
    // no launcher to start, the exit's teardown still needs its threads.
    if (pthread_kill_other_threads_np && access(handheldPaths.launcher, X_OK) == 0)
        pthread_kill_other_threads_np();
    (void)chdir(handheldPaths.launcherDir);
    execl(handheldPaths.launcher, handheldPaths.launcher, static_cast<char*>(nullptr));
}

bool platformTracing() { return true; }
bool platformPlaySilently() { return false; }

SDL_Surface* platformSetVideoMode(int width, int height, int bpp, uint32_t flags) {
    SDL_Surface* screen = SDL_SetVideoMode(width, height, bpp, flags);
    catchQuitSignals();  // whatever SDL installed on the way
    return screen;
}

const char* platformRegisterDevice() { return "/dev/mem"; }
