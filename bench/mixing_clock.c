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
#include "no_threads.h"

static void (*mix)(void*, Uint8*, int);
static void* mixData;
static Uint8* buffer;
static int bufferBytes;
static long samplesPerBuffer, samplesPerSecond;
static long owed;  /* sample frames the device has asked for, times 1000 */

int SDL_OpenAudio(SDL_AudioSpec* desired, SDL_AudioSpec* obtained) {
    SDL_AudioSpec* audio = obtained ? obtained : desired;
    *audio = *desired;
    audio->silence = 0;
    audio->size = (Uint32)desired->samples * desired->channels * ((desired->format & 0xFF) / 8);
    mix = desired->callback;
    mixData = desired->userdata;
    bufferBytes = (int)audio->size;
    buffer = malloc(audio->size);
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
