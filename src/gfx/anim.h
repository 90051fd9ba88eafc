// Frame strips and the timers that step them.
#ifndef PELMORA_ANIM_H
#define PELMORA_ANIM_H

#include <cstdint>

struct SDL_Surface;

const int ANIM_SLOTS = 32;
const int SHEET_COUNTDOWN = 0;
const int SHEET_COMBO_TIMER = 1;

struct SpriteSheet {
    SDL_Surface* surface;
    int32_t currentFrame;
    int32_t frameWidth;  // px
    int32_t x, y;        // px
    uint8_t shown;
};

struct AnimPlayer {
    uint32_t lastStepTicks;  // ms
    int32_t fps;             // steps per second, >= 1
    int32_t endFrame;
    void (*onEnd)();
    uint8_t visible;
    uint8_t running;
};

#endif
