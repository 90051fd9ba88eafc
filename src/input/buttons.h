// The console's buttons: one 32-bit word decoded into 26 bytes, and the
// shared 200 ms repeat gate the input handlers ask through.
#ifndef PELMORA_BUTTONS_H
#define PELMORA_BUTTONS_H

#include <cstdint>

enum Button : int {
    BTN_UP = 0,
    BTN_DOWN = 1,
    BTN_LEFT = 2,
    BTN_RIGHT = 3,
    BTN_UPLEFT = 4,
    BTN_UPRIGHT = 5,
    BTN_DOWNLEFT = 6,
    BTN_DOWNRIGHT = 7,
    BTN_UP_UPLEFT = 8,
    BTN_LEFT_UPLEFT = 9,
    BTN_UP_UPRIGHT = 10,
    BTN_RIGHT_UPRIGHT = 11,
    BTN_DOWN_DOWNLEFT = 12,
    BTN_LEFT_DOWNLEFT = 13,
    BTN_DOWN_DOWNRIGHT = 14,
    BTN_RIGHT_DOWNRIGHT = 15,
    BTN_VOLUP = 16,
    BTN_VOLDOWN = 17,
    BTN_START = 18,
    BTN_SELECT = 19,
    BTN_Y = 20,
    BTN_B = 21,
    BTN_X = 22,
    BTN_A = 23,
    BTN_L = 24,
    BTN_R = 25,
};

const int BUTTON_COUNT = 26;

// Bit numbers of the button word, as the console numbers its buttons.
enum ButtonBit : int {
    BIT_UP = 0, BIT_UPLEFT = 1, BIT_LEFT = 2, BIT_DOWNLEFT = 3,
    BIT_DOWN = 4, BIT_DOWNRIGHT = 5, BIT_RIGHT = 6, BIT_UPRIGHT = 7,
    BIT_START = 8, BIT_SELECT = 9, BIT_L = 10, BIT_R = 11,
    BIT_A = 12, BIT_B = 13, BIT_X = 14, BIT_Y = 15,
    BIT_VOLUP = 16, BIT_VOLDOWN = 17,
};

const int TEST_MODE_GATED = 5;
const uint32_t GATE_MS = 200;  // a gated press needs more than 199 ms since the last

// Decodes a button word into the 26 state bytes (1 pressed, 0 not).
void decodeButtonWord(uint32_t word, uint8_t state[BUTTON_COUNT]);

class ButtonDevice {
public:
    explicit ButtonDevice(int mode);

    bool isOpen() const { return fd >= 0; }
    void readButtons();
    bool isPressed(Button button);
    bool gatedPress(Button button);

    int32_t fd;
    uint32_t rawWord;
    int32_t testMode;
    uint32_t lastPress;  // ms
    uint8_t state[BUTTON_COUNT];
};

#endif
