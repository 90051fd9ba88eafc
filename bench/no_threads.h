/* What both benchmark preloads put in place of SDL's audio thread and
 * thread calls: nothing runs behind the game's back. */
#ifndef PELMORA_BENCH_NO_THREADS_H
#define PELMORA_BENCH_NO_THREADS_H

#include <SDL/SDL.h>
#include <SDL/SDL_thread.h>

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

#endif
