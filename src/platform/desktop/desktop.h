// The desktop layer's own calls, beyond the platform seam: for its main()
// and for its tests.
#ifndef PELMORA_DESKTOP_H
#define PELMORA_DESKTOP_H

#include <cstdint>

#include <SDL/SDL_events.h>

// What the layer does with each event SDL queues (its event filter):
// answers whether the event stays in the queue.
int desktopFilterEvent(const SDL_Event* event);

// The console's full trace on standard output (pelmora --trace).
void desktopSetTrace(bool on);

// Before the game is built: the pad's swap button (a SwapButton) the command
// line chose, kept from this run on.
void desktopChooseSwapButton(int swap);

// Gives the built game the language, difficulty and volume kept from the
// last run (the window's scale and full screen it has taken already).
void desktopApplySettings();

// The window's scale, the picture's (larger in full screen) and full screen.
int desktopWindowScale();
int desktopPictureScale();
bool desktopFullScreen();

// The window was closed, or the game asked to end by a signal.
bool desktopQuitAsked();

// For the tests: platformTicks answers this clock and platformIdle never sleeps.
void desktopUseClock(uint32_t (*clock)());

#endif
