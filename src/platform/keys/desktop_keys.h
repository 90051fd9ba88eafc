// The desktop's key table, once: each console button with its keys and pad
// contact, in words and as SDL names them. The key map, the pad's buttons
// and --help are made from it; a test holds the README's table and the
// manual page to it.
#ifndef PELMORA_DESKTOP_KEYS_H
#define PELMORA_DESKTOP_KEYS_H

#include <string>

#include <SDL/SDL_keysym.h>

struct KeyBit {
    SDLKey key;  // SDLK_UNKNOWN ends a row's keys
    int bit;     // of the button word
};

// A pad's buttons by their place, whatever their labels say.
enum PadButton : int {
    PAD_NONE = -1,
    PAD_SOUTH,
    PAD_EAST,
    PAD_WEST,
    PAD_NORTH,
    PAD_LEFT_SHOULDER,
    PAD_RIGHT_SHOULDER,
    PAD_BACK,  // SELECT on a handheld
    PAD_START,
    PAD_BUTTON_KINDS
};

// How SDL numbers a pad's buttons: as Linux numbers them (SDL 1.2's
// joystick), or as SDL2's game controller mapping does (sdl12-compat shows
// such a controller as a joystick, its d-pad as four buttons).
enum PadNumbering : int { PAD_LINUX = 0, PAD_GAME_CONTROLLER = 1 };

// Which face button is the console's B, the swap: the south one, with A, X
// and Y where a Nintendo-style pad has them; or the east one, with the
// other three where the console has them too (X south, A west, Y north).
enum SwapButton : int { SWAP_SOUTH = 0, SWAP_CONSOLE = 1 };

struct KeyRow {
    const char* button;    // as the README's table names it
    const char* keyboard;  // its keys, in words
    const char* pad;       // its pad contact in words, when not a button
    PadButton padButton;   // the pad button that presses it (B south), or PAD_NONE
    KeyBit keys[13];
};

extern const KeyRow KEY_ROWS[];
extern const int KEY_ROW_COUNT;

// What a row's pad contact reads as ("south button"); empty for none.
std::string padWords(const KeyRow& row);

// The button a row's contact is with this choice of the swap button.
PadButton padButtonFor(PadButton button, SwapButton swap);

// SDL's number for a pad button, or -1 where the numbering has none.
int padButtonNumber(PadNumbering numbering, PadButton button);

// The game controller numbering's d-pad: up, down, left and right.
const int DPAD_BUTTONS[] = {11, 12, 13, 14};

#endif
