/* Preloaded by bench/run.sh for the whole process's cost of running play:
 * as bench/single_thread.c, no thread of SDL's runs, but here the sound
 * device's callback (SDL_mixer's mixing, and in it the decoding of the
 * music) is called in the game's own thread, one buffer for each buffer's
 * worth of simulated time. In the simulator a main-loop pass is one
 * millisecond and drains the event queue once, so each empty
 * SDL_PollEvent is a millisecond. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>

#include <SDL/SDL.h>
#include <SDL/SDL_thread.h>

static void (*mix)(void*, Uint8*, int);
static void* mixData;
static Uint8* buffer;
static int bufferBytes;
static long samplesPerBuffer, samplesPerSecond;
static long owed;  /* sample frames the device has asked for, times 1000 */

int SDL_OpenAudio(SDL_AudioSpec* desired, SDL_AudioSpec* obtained) {
    SDL_AudioSpec* spec = obtained ? obtained : desired;
    *spec = *desired;
    spec->silence = 0;
    spec->size = (Uint32)desired->samples * desired->channels * ((desired->format & 0xFF) / 8);
    mix = desired->callback;
    mixData = desired->userdata;
    bufferBytes = (int)spec->size;
    buffer = malloc(spec->size);
    samplesPerBuffer = desired->samples;
    samplesPerSecond = desired->freq;
    return 0;
}

int SDL_PollEvent(SDL_Event* event) {
    static int (*real)(SDL_Event*);
    if (!real) real = (int (*)(SDL_Event*))dlsym(RTLD_NEXT, "SDL_PollEvent");
    int got = real(event);
    if (!got && mix) {
        owed += samplesPerSecond;
        while (owed >= samplesPerBuffer * 1000) {
            owed -= samplesPerBuffer * 1000;
            mix(mixData, buffer, bufferBytes);
        }
    }
    return got;
}

void SDL_PauseAudio(int pause_on) { (void)pause_on; }
void SDL_LockAudio(void) {}
void SDL_UnlockAudio(void) {}
void SDL_CloseAudio(void) {}
SDL_audiostatus SDL_GetAudioStatus(void) { return SDL_AUDIO_PLAYING; }

static char notStarted;

SDL_Thread* SDL_CreateThread(int (*fn)(void*), void* data) {
    (void)fn;
    (void)data;
    return (SDL_Thread*)&notStarted;
}

void SDL_WaitThread(SDL_Thread* thread, int* status) {
    (void)thread;
    if (status) *status = 0;
}
