// Surface flags that the drawing and loading code share.
#ifndef PELMORA_DRAW_H
#define PELMORA_DRAW_H

#include <SDL/SDL.h>

#include "gfx/layout.h"

const uint32_t ALPHA_FLAGS = SDL_SRCALPHA | SDL_RLEACCEL;
const uint32_t KEY_FLAGS = SDL_SRCCOLORKEY | SDL_RLEACCEL;

inline void setMagentaKey(SDL_Surface* image) {
    SDL_SetColorKey(image, KEY_FLAGS,
                    SDL_MapRGB(image->format, KEY_COLOUR.r, KEY_COLOUR.g, KEY_COLOUR.b));
}

#endif
