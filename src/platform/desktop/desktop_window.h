// The desktop's window: opened at a whole scale or over the whole screen,
// showing each finished frame of the game's own size scaled into it.
#ifndef PELMORA_DESKTOP_WINDOW_H
#define PELMORA_DESKTOP_WINDOW_H

#include <cstdint>

#include <SDL/SDL.h>

const int FIRST_SCALE = 2;

// Opens the window for a game of width x height at `scale` (0: one that fits
// the screen) and answers the surface the game draws on, null when no window
// would open.
SDL_Surface* desktopOpenWindow(int width, int height, int bpp, uint32_t flags, int scale,
                               bool full);

// Shows the frame, unless the window shows it already.
void desktopShow(SDL_Surface* frame);

// Opens the window anew, or as it was should that fail, with the last frame
// in it. Nothing before the first window.
void desktopChangeWindow(int scale, bool full);
bool desktopWindowOpen();

// Before the window opens: this run starts in full screen, on a screen of
// width x height (0 x 0: of the size SDL reports), whatever the settings say.
void desktopStartFullScreen(int width, int height);
// Full screen as the settings keep it: the player's choice, not this run's
// command line's until the player changes the window.
bool desktopKeptFullScreen();

#endif
