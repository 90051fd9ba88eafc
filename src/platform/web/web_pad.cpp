#include "platform/web/web_pad.h"

#include <cmath>
#include <cstring>

#include <SDL/SDL_joystick.h>

namespace {

const int PAD = 0;
const int PAD_BUTTONS = 8;  // the desktop reads buttons 0 to 7
const int STICK_AXES = 2;

// Standard mapping -> a Linux pad's numbering: the face buttons and
// shoulders are in the same places; back and start follow them. Triggers
// and stick presses are no button of the desktop's.
const int STANDARD_TO_PAD[] = {0, 1, 2, 3, 4, 5, -1, -1, 6, 7};
const int STANDARD_COUNT = sizeof STANDARD_TO_PAD / sizeof STANDARD_TO_PAD[0];

// The standard mapping's d-pad: buttons 12 to 15, up, down, left, right.
const int DPAD_FIRST = 12;
const uint8_t DPAD_HAT[] = {SDL_HAT_UP, SDL_HAT_DOWN, SDL_HAT_LEFT, SDL_HAT_RIGHT};

}  // namespace

bool WebPad::button(int index, bool down, bool standard, SDL_Event* event) {
    std::memset(event, 0, sizeof *event);
    if (standard && index >= DPAD_FIRST && index < DPAD_FIRST + 4) {
        uint8_t bit = DPAD_HAT[index - DPAD_FIRST];
        hat = down ? (hat | bit) : (hat & ~bit);
        event->type = SDL_JOYHATMOTION;
        event->jhat.which = PAD;
        event->jhat.hat = 0;
        event->jhat.value = hat;
        return true;
    }
    int padButton = -1;
    if (standard && index >= 0 && index < STANDARD_COUNT) padButton = STANDARD_TO_PAD[index];
    if (!standard && index >= 0 && index < PAD_BUTTONS) padButton = index;
    if (padButton < 0) return false;
    event->type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    event->jbutton.which = PAD;
    event->jbutton.button = static_cast<Uint8>(padButton);
    event->jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return true;
}

bool WebPad::axis(int index, double value, SDL_Event* event) {
    std::memset(event, 0, sizeof *event);
    if (index < 0 || index >= STICK_AXES || !std::isfinite(value)) return false;
    double clamped = value < -1 ? -1 : (value > 1 ? 1 : value);
    event->type = SDL_JOYAXISMOTION;
    event->jaxis.which = PAD;
    event->jaxis.axis = static_cast<Uint8>(index);
    event->jaxis.value = static_cast<Sint16>(std::lround(clamped * 32767));
    return true;
}
