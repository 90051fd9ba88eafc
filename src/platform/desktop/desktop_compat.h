// What the desktop asks of sdl12-compat, the SDL 1.2 that runs over SDL2
// (on today's handhelds, over the device's SDL2). SDL 1.2 itself reads none
// of it.
#ifndef PELMORA_DESKTOP_COMPAT_H
#define PELMORA_DESKTOP_COMPAT_H

// Before SDL_Init: nearest neighbours should the layer ever scale a picture
// itself. A variable already set is left as it is.
void desktopAskCompatLayer();

#endif
