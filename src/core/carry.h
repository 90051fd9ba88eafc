// What a kept game carries in from before its first pass, in the game's own
// terms: enough to set a game standing on its title going again exactly as
// the kept one began. One structure, saved and restored here and written to
// bytes here, so that the kept games' room stores bytes and no game field.
#ifndef PELMORA_CARRY_H
#define PELMORA_CARRY_H

#include <cstdint>

#include "core/bytes.h"
#include "input/touch.h"

struct GameCarry {
    uint8_t difficulty = 0;     // a Difficulty (core/difficulty.h)
    uint8_t language = 1;       // 1 English, 2 German
    uint8_t volume = 96;        // 0 to 128 in steps of 16
    uint8_t texts = 0;          // CARRY_KEYBOARD_TEXTS, CARRY_TOUCH_TEXTS
    uint8_t menuSelection = 1;  // of the Endless menu, whose Start Game begins play
    uint32_t gatePress = 0;     // the gate's last accepted press, ms
    uint32_t word = 0;          // the button word read by the pass before
    uint8_t comboRunning = 0;   // the combo timer, which may outlive the last game
    uint8_t comboVisible = 0;
    uint8_t comboFrame = 0;
    uint32_t comboStep = 0;     // its lastStepTicks
    TouchCarry touch;           // a finger held, a drag going on, a tap's button waiting
};
const uint8_t CARRY_KEYBOARD_TEXTS = 1;  // the pause screen names keys, not buttons
const uint8_t CARRY_TOUCH_TEXTS = 2;     // the prompts name taps (after the keys' texts)

// The game as it stands now.
GameCarry gameCarrySave();
// Sets a game standing on its title to `carry`: the Endless menu shown as
// the starting pass found it, the settings, the gate, the word and the combo
// timer. A carry that does not fit changes nothing and answers false.
bool gameCarryRestore(const GameCarry& carry);

void gameCarryWrite(ByteWriter& out, const GameCarry& carry);
// False when the bytes end early or a number is out of its range.
bool gameCarryRead(ByteReader& in, GameCarry* carry);

#endif
