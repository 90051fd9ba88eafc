// What the desktop layer hears from the X display beneath SDL.
#ifndef PELMORA_DESKTOP_X11_H
#define PELMORA_DESKTOP_X11_H

// From the next X request on: `windowGone` when another program destroyed
// the window, `displayLost` (which must not return) when the connection to
// the display broke. Left to SDL and Xlib, both end the process with status
// 1. Harmless when SDL draws elsewhere.
void desktopWatchX11(void (*windowGone)(), void (*displayLost)());

#endif
