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

struct KeyRow {
    const char* button;    // as the README's table names it
    const char* keyboard;  // its keys, in words
    const char* pad;       // its pad contact in words, when not a button
    int padButton;         // the pad button that presses it, or -1
    KeyBit keys[13];
};

extern const KeyRow KEY_ROWS[];
extern const int KEY_ROW_COUNT;

// What a row's pad contact reads as ("button 0"); empty for none.
std::string padWords(const KeyRow& row);

#endif
