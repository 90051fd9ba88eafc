// Colours and surface flags that the drawing and loading code share.
#ifndef PELMORA_DRAW_H
#define PELMORA_DRAW_H

#include <SDL/SDL.h>

const SDL_Color WHITE = {255, 255, 255, 0};
const uint32_t ALPHA_FLAGS = SDL_SRCALPHA | SDL_RLEACCEL;
const uint32_t KEY_FLAGS = SDL_SRCCOLORKEY | SDL_RLEACCEL;

// Magenta is the see-through colour of every keyed picture.
inline void setMagentaKey(SDL_Surface* image) {
    SDL_SetColorKey(image, KEY_FLAGS, SDL_MapRGB(image->format, 255, 0, 255));
}

#endif
