#include "platform/keys/desktop_keys.h"

#include "input/buttons.h"

// Where a key bears a button's name, that key presses the button. The pad's
// face buttons are those of a Nintendo-style pad's labels, B south.
const KeyRow KEY_ROWS[] = {
    {"Pad directions", "arrow keys; keypad 8 4 6 2, diagonals 7 9 1 3",
     "d-pad (hat) or left stick", PAD_NONE,
     {{SDLK_UP, BIT_UP}, {SDLK_DOWN, BIT_DOWN}, {SDLK_LEFT, BIT_LEFT}, {SDLK_RIGHT, BIT_RIGHT},
      {SDLK_KP8, BIT_UP}, {SDLK_KP2, BIT_DOWN}, {SDLK_KP4, BIT_LEFT}, {SDLK_KP6, BIT_RIGHT},
      {SDLK_KP7, BIT_UPLEFT}, {SDLK_KP9, BIT_UPRIGHT}, {SDLK_KP1, BIT_DOWNLEFT},
      {SDLK_KP3, BIT_DOWNRIGHT}}},
    {"B (swap, choose)", "B or Space", "", PAD_SOUTH, {{SDLK_b, BIT_B}, {SDLK_SPACE, BIT_B}}},
    {"A", "A", "", PAD_EAST, {{SDLK_a, BIT_A}}},
    {"X", "X", "", PAD_NORTH, {{SDLK_x, BIT_X}}},
    {"Y", "Y", "", PAD_WEST, {{SDLK_y, BIT_Y}}},
    {"L (raise the stack)", "L or Page Up", "", PAD_LEFT_SHOULDER,
     {{SDLK_l, BIT_L}, {SDLK_PAGEUP, BIT_L}}},
    {"R (raise the stack)", "R or Page Down", "", PAD_RIGHT_SHOULDER,
     {{SDLK_r, BIT_R}, {SDLK_PAGEDOWN, BIT_R}}},
    {"START (pause)", "Enter (either)", "", PAD_START,
     {{SDLK_RETURN, BIT_START}, {SDLK_KP_ENTER, BIT_START}}},
    {"SELECT (leave a paused or finished game)", "Escape or Backspace", "", PAD_BACK,
     {{SDLK_ESCAPE, BIT_SELECT}, {SDLK_BACKSPACE, BIT_SELECT}}},
    {"Volume up / down", "+ or = / - (keypad + / - too)", "", PAD_NONE,
     {{SDLK_PLUS, BIT_VOLUP}, {SDLK_EQUALS, BIT_VOLUP}, {SDLK_KP_PLUS, BIT_VOLUP},
      {SDLK_MINUS, BIT_VOLDOWN}, {SDLK_KP_MINUS, BIT_VOLDOWN}}},
};
const int KEY_ROW_COUNT = sizeof KEY_ROWS / sizeof KEY_ROWS[0];

namespace {

const char* const PAD_NAMES[PAD_BUTTON_KINDS] = {
    "south button",  "east button",    "west button",   "north button",
    "left shoulder", "right shoulder", "select (back)", "start",
};

// The console's places, from the south layout's: B east, A west, Y north, X south.
const PadButton CONSOLE_FACES[] = {PAD_EAST, PAD_WEST, PAD_NORTH, PAD_SOUTH};

// Linux numbers a pad's buttons south, east, west, north, the shoulders,
// back, start; SDL2's game controllers A (south), B, X, Y, back, guide,
// start, the stick presses, the shoulders, then the d-pad.
const int PAD_NUMBERS[][PAD_BUTTON_KINDS] = {
    {0, 1, 2, 3, 4, 5, 6, 7},
    {0, 1, 2, 3, 9, 10, 4, 6},
};

}  // namespace

std::string padWords(const KeyRow& row) {
    return row.padButton == PAD_NONE ? row.pad : PAD_NAMES[row.padButton];
}

PadButton padButtonFor(PadButton button, SwapButton swap) {
    if (swap != SWAP_CONSOLE || button < PAD_SOUTH || button > PAD_NORTH) return button;
    return CONSOLE_FACES[button];
}

int padButtonNumber(PadNumbering numbering, PadButton button) {
    if (button <= PAD_NONE || button >= PAD_BUTTON_KINDS) return -1;
    return PAD_NUMBERS[numbering == PAD_GAME_CONTROLLER ? 1 : 0][button];
}
