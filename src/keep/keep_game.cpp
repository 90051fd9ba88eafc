#include "keep/keep_game.h"

#include <zlib.h>

#include "core/game.h"
#include "input/touch.h"
#include "keep/keep_bytes.h"

KeepStart keepCaptureStart() {
    KeepStart s;
    s.difficulty = static_cast<uint8_t>(game.difficulty);
    s.language = static_cast<uint8_t>(game.language);
    s.volume = static_cast<uint8_t>(game.volume);
    s.flags = (keyboardTextsUsed() ? KEEP_KEYBOARD_TEXTS : 0) |
              (touchTextsUsed() ? KEEP_TOUCH_TEXTS : 0);
    s.menuSelection = static_cast<uint8_t>(game.menu.selection);
    s.gatePress = game.buttonDevice->lastPress;
    s.word = game.buttonDevice->rawWord;
    const AnimPlayer& combo = game.players[SHEET_COMBO_TIMER];
    s.comboRunning = combo.running;
    s.comboVisible = combo.visible;
    s.comboFrame = static_cast<uint8_t>(game.sheets[SHEET_COMBO_TIMER].currentFrame);
    s.comboStep = combo.lastStepTicks;
    s.touch = touchSave();
    return s;
}

void keepApplyStart(const KeepStart& s) {
    game.language = s.language;
    game.difficulty = s.difficulty;
    game.setVolume(s.volume);
    fillTextTable();
    if (s.flags & KEEP_KEYBOARD_TEXTS) useKeyboardTexts();
    if (s.flags & KEEP_TOUCH_TEXTS) useTouchTexts();
    game.setMode(MODE_MENU);
    Game::showEndlessMenu();
    game.menu.selection = s.menuSelection;
    ButtonDevice& buttons = *game.buttonDevice;
    buttons.lastPress = s.gatePress;
    buttons.rawWord = s.word;
    decodeButtonWord(s.word, buttons.state);
    // As registerGroup starts it.
    AnimPlayer& combo = game.players[SHEET_COMBO_TIMER];
    combo = AnimPlayer{s.comboStep, 1, 1, Game::comboEnd, s.comboVisible, s.comboRunning};
    game.sheets[SHEET_COMBO_TIMER].currentFrame = s.comboFrame;
    touchRestore(s.touch);  // a decoded header's always fits
}

uint32_t keepStateDigest() {
    ByteWriter out;
    for (int32_t v : {static_cast<int32_t>(game.score), game.speed, game.clearedGroups, game.combo,
                      game.riseOffset, game.cursorX, game.cursorY, int32_t(game.frozen),
                      int32_t(game.gameOver), int32_t(game.countdownFreeze),
                      int32_t(game.riseBlocked), game.volume, game.language, game.difficulty})
        out.u32(static_cast<uint32_t>(v));
    for (const auto& column : game.board)
        for (const Cell& cell : column) {
            out.u32(static_cast<uint32_t>(cell.colour));
            out.u32(static_cast<uint32_t>(cell.explosionStage));
            out.u8(cell.marked);
        }
    for (const Cell& cell : game.nextRow) out.u32(static_cast<uint32_t>(cell.colour));
    return static_cast<uint32_t>(
        crc32(crc32(0, nullptr, 0), out.bytes.data(), static_cast<uInt>(out.bytes.size())));
}
