#include "platform/keys/desktop_keys.h"

#include "input/buttons.h"

// Where a key bears a button's name, that key presses the button. Pad
// buttons go in the usual order of Linux pads: south, east, west, north,
// shoulders, back, start.
const KeyRow KEY_ROWS[] = {
    {"Pad directions", "arrow keys; keypad 8 4 6 2, diagonals 7 9 1 3", "hat or left stick", -1,
     {{SDLK_UP, BIT_UP}, {SDLK_DOWN, BIT_DOWN}, {SDLK_LEFT, BIT_LEFT}, {SDLK_RIGHT, BIT_RIGHT},
      {SDLK_KP8, BIT_UP}, {SDLK_KP2, BIT_DOWN}, {SDLK_KP4, BIT_LEFT}, {SDLK_KP6, BIT_RIGHT},
      {SDLK_KP7, BIT_UPLEFT}, {SDLK_KP9, BIT_UPRIGHT}, {SDLK_KP1, BIT_DOWNLEFT},
      {SDLK_KP3, BIT_DOWNRIGHT}}},
    {"B (swap, choose)", "B or Space", "", 0, {{SDLK_b, BIT_B}, {SDLK_SPACE, BIT_B}}},
    {"A", "A", "", 1, {{SDLK_a, BIT_A}}},
    {"X", "X", "", 3, {{SDLK_x, BIT_X}}},
    {"Y", "Y", "", 2, {{SDLK_y, BIT_Y}}},
    {"L (raise the stack)", "L or Page Up", "", 4, {{SDLK_l, BIT_L}, {SDLK_PAGEUP, BIT_L}}},
    {"R (raise the stack)", "R or Page Down", "", 5, {{SDLK_r, BIT_R}, {SDLK_PAGEDOWN, BIT_R}}},
    {"START (pause)", "Enter (either)", "", 7,
     {{SDLK_RETURN, BIT_START}, {SDLK_KP_ENTER, BIT_START}}},
    {"SELECT (leave a paused or finished game)", "Escape or Backspace", "", 6,
     {{SDLK_ESCAPE, BIT_SELECT}, {SDLK_BACKSPACE, BIT_SELECT}}},
    {"Volume up / down", "+ or = / - (keypad + / - too)", "", -1,
     {{SDLK_PLUS, BIT_VOLUP}, {SDLK_EQUALS, BIT_VOLUP}, {SDLK_KP_PLUS, BIT_VOLUP},
      {SDLK_MINUS, BIT_VOLDOWN}, {SDLK_KP_MINUS, BIT_VOLDOWN}}},
};
const int KEY_ROW_COUNT = sizeof KEY_ROWS / sizeof KEY_ROWS[0];

std::string padWords(const KeyRow& row) {
    return row.padButton >= 0 ? "button " + std::to_string(row.padButton) : row.pad;
}
