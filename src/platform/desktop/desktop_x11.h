// What the desktop layer hears from the X display beneath SDL.
#ifndef PELMORA_DESKTOP_X11_H
#define PELMORA_DESKTOP_X11_H

#include <SDL/SDL_events.h>

// From the next X request on: `windowGone` when a request finds the window
// destroyed by another program, `displayLost` (which must not return) when
// the connection to the display broke. Left to SDL and Xlib, both end the
// process with status 1. Harmless when SDL draws elsewhere.
void desktopWatchX11(void (*windowGone)(), void (*displayLost)());

// True for the event that tells of the window's destruction, which may come
// long before any request would fail: a still screen sends none.
bool desktopWindowDestroyed(const SDL_Event* event);

#endif
