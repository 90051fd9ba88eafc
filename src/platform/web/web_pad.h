// The browser's Gamepad API turned into the desktop pad's events (SDL's
// joystick 0 as a Linux pad numbers it), so that the desktop's pad table
// presses the console's buttons in the page too. Nothing here needs a
// browser.
#ifndef PELMORA_WEB_PAD_H
#define PELMORA_WEB_PAD_H

#include <cstdint>

#include <SDL/SDL_events.h>

class WebPad {
public:
    // Button `index` of a pad, in the Gamepad API's standard mapping when
    // `standard`, else as the pad numbers it. Fills *event and answers true
    // when the desktop's pad has that contact.
    bool button(int index, bool down, bool standard, SDL_Event* event);
    // Axis `index` at `value` (-1 to 1); only the left stick is read.
    bool axis(int index, double value, SDL_Event* event);

private:
    uint8_t hat = 0;  // the standard mapping's d-pad, as SDL's hat bits
};

#endif
