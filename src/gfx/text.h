// The two-language text table, filled from the rows of text_table.h.
#ifndef PELMORA_TEXT_H
#define PELMORA_TEXT_H

#include "gfx/text_table.h"

enum TextSlot : int {
#define PELMORA_SLOT(slot, name, english, german) TXT_##name = slot,
    PELMORA_TEXTS(PELMORA_SLOT)
#undef PELMORA_SLOT
};

#define PELMORA_ONE_TEXT(...) +1
const int TEXT_SLOTS = 0 PELMORA_TEXTS(PELMORA_ONE_TEXT);
#undef PELMORA_ONE_TEXT

const int LANGUAGE_ENGLISH = 1;
const int LANGUAGE_GERMAN = 2;

// Row language - 1; filled once, before anything else starts.
extern const char* textTable[2][TEXT_SLOTS];
void fillTextTable();

// For a keyboard, which has no START or SELECT: the pause screen names the
// keys that stand for them (Enter, Esc).
void useKeyboardTexts();
// Whether the keys' texts are in the table now.
bool keyboardTextsUsed();

// For a touch screen: the title's and the game over's prompt and the pause
// screen's lines name taps and the page's Back control.
void useTouchTexts();
bool touchTextsUsed();

#endif
