#include "gfx/text.h"

#include "core/tables.h"

const char* textTable[2][TEXT_SLOTS];

namespace {

bool keyboardTexts = false, touchTexts = false;

#define PELMORA_SLOT_OF(slot, name, english, german) slot,
constexpr int SLOTS[] = {PELMORA_TEXTS(PELMORA_SLOT_OF)};
#undef PELMORA_SLOT_OF
static_assert(numberedInRowOrder(SLOTS), "text rows go in slot order, a new one at the end");

#define PELMORA_ENGLISH(slot, name, english, german) english,
#define PELMORA_GERMAN(slot, name, english, german) german,
const char* const ENGLISH[TEXT_SLOTS] = {PELMORA_TEXTS(PELMORA_ENGLISH)};
const char* const GERMAN[TEXT_SLOTS] = {PELMORA_TEXTS(PELMORA_GERMAN)};
#undef PELMORA_ENGLISH
#undef PELMORA_GERMAN

}  // namespace

void fillTextTable() {
    keyboardTexts = touchTexts = false;
    for (int slot = 0; slot < TEXT_SLOTS; ++slot) {
        textTable[0][slot] = ENGLISH[slot];
        textTable[1][slot] = GERMAN[slot];
    }
}

void useKeyboardTexts() {
    keyboardTexts = true;
    textTable[0][TXT_PRESS_SELECT] = "Press Esc to quit";
    textTable[0][TXT_PRESS_START] = "Press Enter to resume";
    textTable[1][TXT_PRESS_SELECT] = "Dr\xC3\xBC" "cke Esc zum Beenden";
    textTable[1][TXT_PRESS_START] = "Dr\xC3\xBC" "cke Enter um fortzufahren ";
}

void useTouchTexts() {
    touchTexts = true;
    for (const char** language : textTable) {
        language[TXT_PRESS_B] = language[TXT_TAP_SCREEN];
        language[TXT_PRESS_SELECT] = language[TXT_TAP_BACK_TO_QUIT];
        language[TXT_PRESS_START] = language[TXT_TAP_TO_RESUME];
    }
}

bool keyboardTextsUsed() { return keyboardTexts; }
bool touchTextsUsed() { return touchTexts; }
