#include "core/carry.h"

#include "core/difficulty.h"
#include "core/game.h"
#include "gfx/text.h"

// Its numbers, in the order they are written; the touches follow.
#define PELMORA_CARRY_NUMBERS(X)                                                              \
    X(u8, difficulty) X(u8, language) X(u8, volume) X(u8, texts) X(u8, menuSelection)         \
    X(u32, gatePress) X(u32, word) X(u8, comboRunning) X(u8, comboVisible) X(u8, comboFrame) \
    X(u32, comboStep)

namespace {

bool fits(const GameCarry& c) {
    return difficultyValid(c.difficulty) && c.language >= 1 && c.language <= 2 && c.volume <= VOLUME_MAX &&
           c.volume % VOLUME_STEP == 0 && c.texts <= (CARRY_KEYBOARD_TEXTS | CARRY_TOUCH_TEXTS) &&
           c.menuSelection <= 2 && c.comboRunning <= 1 && c.comboVisible <= 1 &&
           c.comboFrame <= 1 && touchCarryFits(c.touch);
}

}  // namespace

GameCarry gameCarrySave() {
    GameCarry c;
    c.difficulty = static_cast<uint8_t>(game.difficulty);
    c.language = static_cast<uint8_t>(game.language);
    c.volume = static_cast<uint8_t>(game.volume);
    c.texts = (keyboardTextsUsed() ? CARRY_KEYBOARD_TEXTS : 0) |
              (touchTextsUsed() ? CARRY_TOUCH_TEXTS : 0);
    c.menuSelection = static_cast<uint8_t>(game.menu.selection);
    c.gatePress = game.buttonDevice->lastPress;
    c.word = game.buttonDevice->rawWord;
    const AnimPlayer& combo = game.players[SHEET_COMBO_TIMER];
    c.comboRunning = combo.running;
    c.comboVisible = combo.visible;
    c.comboFrame = static_cast<uint8_t>(game.sheets[SHEET_COMBO_TIMER].currentFrame);
    c.comboStep = combo.lastStepTicks;
    c.touch = touchSave();
    return c;
}

bool gameCarryRestore(const GameCarry& c) {
    if (!fits(c)) return false;
    game.language = c.language;
    game.difficulty = c.difficulty;
    game.setVolume(c.volume);
    fillTextTable();
    if (c.texts & CARRY_KEYBOARD_TEXTS) useKeyboardTexts();
    if (c.texts & CARRY_TOUCH_TEXTS) useTouchTexts();
    game.setMode(MODE_MENU);
    Game::showEndlessMenu();
    game.menu.selection = c.menuSelection;
    ButtonDevice& buttons = *game.buttonDevice;
    buttons.lastPress = c.gatePress;
    buttons.rawWord = c.word;
    decodeButtonWord(c.word, buttons.state);
    // As registerGroup starts it.
    AnimPlayer& combo = game.players[SHEET_COMBO_TIMER];
    combo = AnimPlayer{c.comboStep, 1, 1, Game::comboEnd, c.comboVisible, c.comboRunning};
    game.sheets[SHEET_COMBO_TIMER].currentFrame = c.comboFrame;
    touchRestore(c.touch);
    return true;
}

void gameCarryWrite(ByteWriter& out, const GameCarry& c) {
#define PELMORA_CARRY_WRITE(kind, name) out.kind(c.name);
    PELMORA_CARRY_NUMBERS(PELMORA_CARRY_WRITE)
#undef PELMORA_CARRY_WRITE
    touchCarryWrite(out, c.touch);
}

bool gameCarryRead(ByteReader& in, GameCarry* carry) {
    GameCarry c;
#define PELMORA_CARRY_READ(kind, name) c.name = in.kind();
    PELMORA_CARRY_NUMBERS(PELMORA_CARRY_READ)
#undef PELMORA_CARRY_READ
    touchCarryRead(in, &c.touch);
    if (in.bad || !fits(c)) return false;
    *carry = c;
    return true;
}
