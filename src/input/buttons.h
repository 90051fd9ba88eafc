// The console's buttons: one 32-bit word decoded into the state bytes of
// button_table.h's rows, and the shared 200 ms repeat gate the input handlers
// ask through.
#ifndef PELMORA_BUTTONS_H
#define PELMORA_BUTTONS_H

#include <cstdint>

#include "input/button_table.h"

// Bit numbers of the button word, as the console numbers its buttons.
enum ButtonBit : int {
#define PELMORA_BIT(name, bit, state, kind) BIT_##name = bit,
    PELMORA_BUTTONS(PELMORA_BIT)
#undef PELMORA_BIT
};

// The state bytes: one a contact or button, one a pair of neighbouring contacts.
enum Button : int {
#define PELMORA_BUTTON(name, bit, state, kind) BTN_##name = state,
#define PELMORA_PAIR(name, first, second, state) BTN_##name = state,
    PELMORA_BUTTONS(PELMORA_BUTTON) PELMORA_BUTTON_PAIRS(PELMORA_PAIR)
#undef PELMORA_BUTTON
#undef PELMORA_PAIR
};

#define PELMORA_ONE_ROW(...) +1
const int BUTTON_WORD_BITS = 0 PELMORA_BUTTONS(PELMORA_ONE_ROW);
const int BUTTON_COUNT = BUTTON_WORD_BITS + (0 PELMORA_BUTTON_PAIRS(PELMORA_ONE_ROW));
#undef PELMORA_ONE_ROW

// How a held key acts on the desktop: the table's last column.
enum ButtonKind : int { BUTTON_DIRECTION, BUTTON_HELD, BUTTON_PRESSED };

struct ButtonRow {
    const char* name;  // as a simulator script spells it
    int bit;
    Button button;
    ButtonKind kind;
};

// The table's rows, in word-bit order.
inline constexpr ButtonRow BUTTON_ROWS[BUTTON_WORD_BITS] = {
#define PELMORA_ROW(name, bit, state, kind) {#name, bit, BTN_##name, BUTTON_##kind},
    PELMORA_BUTTONS(PELMORA_ROW)
#undef PELMORA_ROW
};

// The button word's bits of one kind.
constexpr uint32_t buttonBitsOf(ButtonKind kind) {
    uint32_t bits = 0;
    for (const ButtonRow& row : BUTTON_ROWS)
        if (row.kind == kind) bits |= 1u << row.bit;
    return bits;
}

const int TEST_MODE_GATED = 5;
const uint32_t GATE_MS = 200;  // a gated press needs more than 199 ms since the last

// Decodes a button word into the state bytes (1 pressed, 0 not).
void decodeButtonWord(uint32_t word, uint8_t state[BUTTON_COUNT]);

class ButtonDevice {
public:
    explicit ButtonDevice(int mode);

    bool isOpen() const { return fd >= 0; }
    void readButtons();
    bool isPressed(Button button);
    bool gatedPress(Button button);
    // Until the next read, `button` counts as held: a touch standing for it.
    void hold(Button button) { state[button] = 1; }

    int32_t fd;
    uint32_t rawWord;
    int32_t testMode;
    uint32_t lastPress;  // ms
    uint8_t state[BUTTON_COUNT];
};

#endif
