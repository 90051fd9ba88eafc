/* SDL's sound on /dev/dsp after write errors: a few writes to the sound
 * device fail with EIO (linked with -Wl,--wrap=write), and the sound must
 * go on, buffer after buffer, once the device takes writes again. */
#include <errno.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <SDL.h>

enum { FIRST_FAILURE = 40, FAILURES = 3, WANTED_AFTER = 200, OSS_MAJOR = 14 };

static volatile int soundWrites, failed, writesAfter, callbacks;

ssize_t __real_write(int fd, const void *data, size_t size);

ssize_t __wrap_write(int fd, const void *data, size_t size) {
    struct stat device;
    if (fstat(fd, &device) != 0 || !S_ISCHR(device.st_mode) || major(device.st_rdev) != OSS_MAJOR)
        return __real_write(fd, data, size);
    int n = ++soundWrites;
    if (n >= FIRST_FAILURE && n < FIRST_FAILURE + FAILURES) {
        ++failed;
        errno = EIO;
        return -1;
    }
    if (n >= FIRST_FAILURE + FAILURES) ++writesAfter;
    return __real_write(fd, data, size);
}

static void fill(void *user, Uint8 *stream, int length) {
    (void)user;
    for (int i = 0; i < length; ++i) stream[i] = (Uint8)((i & 32) ? 0x60 : 0xa0);
    ++callbacks;
}

int main(void) {
    if (SDL_Init(SDL_INIT_AUDIO) != 0) {
        printf("@@ AUDIORETRY no audio: %s\n", SDL_GetError());
        return 1;
    }
    SDL_AudioSpec want = {0};
    want.freq = 22050;
    want.format = AUDIO_S16;
    want.channels = 2;
    want.samples = 64;
    want.callback = fill;
    if (SDL_OpenAudio(&want, NULL) != 0) {
        printf("@@ AUDIORETRY cannot open: %s\n", SDL_GetError());
        return 1;
    }
    SDL_PauseAudio(0);
    for (int waited = 0; waited < 20000 && writesAfter < WANTED_AFTER; waited += 50) SDL_Delay(50);
    int ok = failed == FAILURES && writesAfter >= WANTED_AFTER;
    printf("@@ AUDIORETRY %s failed=%d after=%d callbacks=%d\n", ok ? "ok" : "FAIL", failed,
           writesAfter, callbacks);
    fflush(stdout);
    /* No SDL_Quit: a stopped audio thread must not hang the report. */
    _exit(ok ? 0 : 1);
}
