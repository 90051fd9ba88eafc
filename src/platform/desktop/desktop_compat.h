// What the desktop asks of sdl12-compat, the SDL 1.2 that runs over SDL2
// (on today's handhelds, over the device's SDL2). SDL 1.2 itself reads none
// of it.
#ifndef PELMORA_DESKTOP_COMPAT_H
#define PELMORA_DESKTOP_COMPAT_H

#include <cstdint>

#include "platform/keys/desktop_input.h"
#include "platform/keys/desktop_keys.h"

// Before SDL_Init: the pad through SDL2's game controller mapping
// (SDL_GAMECONTROLLERCONFIG), nearest neighbours should the layer ever scale
// a picture itself, and a sound server's queue deep enough for SDL2 (see
// desktopAudioFrames). A variable already set is left as it is.
void desktopAskCompatLayer();

// How SDL numbers the pad's buttons in this process (asked once).
PadNumbering desktopPadNumbering();

// The sound buffer, in frames of the game's 22050 Hz, for the SDL beneath:
// an effect is heard within 50 ms of its frame through a sound server.
int desktopAudioFrames();

// After SDL_PumpEvents: the pad's buttons and left stick as they stand,
// each change since the last read handed to `input` as the event SDL 1.2
// sends. Only for a game controller: sdl12-compat opens one without SDL2's
// game controller events, so its presses send no event at all.
void desktopReadPad(DesktopInput* input, uint32_t now);

#endif
