/* Preloaded by bench/run.sh so that an instruction count holds only the
 * game's own thread, and so depends on what the game does, not on how long
 * the run took on the wall clock:
 * - SDL_mixer believes it has a sound device, but its mixing thread never
 *   runs; every SDL_mixer call the game makes still runs;
 * - SDL's timer thread (SDL_INIT_TIMER; it wakes every millisecond) is not
 *   started; the game sets no timers. */
#include <SDL/SDL.h>
#include "no_threads.h"

int SDL_OpenAudio(SDL_AudioSpec* desired, SDL_AudioSpec* obtained) {
    if (obtained) {
        *obtained = *desired;
        obtained->silence = 0;
        obtained->size = (Uint32)desired->samples * desired->channels * ((desired->format & 0xFF) / 8);
    }
    return 0;
}
