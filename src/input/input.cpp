// What each button does in each screen mode. The order of the tests is part
// of the behaviour: gated buttons share one 200 ms gate, so the first one
// tested wins.
#include "core/game.h"
#include "input/touch.h"
#include "platform/platform.h"

void Game::updateFrame() {
    int32_t current = mode;
    // Without a touch screen this one question is all touch costs.
    bool touched = platformHasTouch();
    if (touched) touchBeforeInput();
    switch (current) {
    case MODE_TITLE: titleInput(); break;
    case MODE_MENU: menuInput(); break;
    case MODE_PLAY: playInput(); break;
    default: return;
    }
    // A drag's swap is a B asked after the buttons': they win the gate.
    if (touched) touchAfterInput();
    globalInput();
    if (mode == MODE_PLAY) completeExplosions();
}

void Game::titleInput() {
    if (buttonDevice->isPressed(BTN_B)) {
        playEffect(dingSound);
        setMode(MODE_MENU);
    }
}

void Game::menuInput() {
    if (menu.selection != 0 && buttonDevice->isPressed(BTN_UP)) {
        --menu.selection;
        playEffect(moveSound);
    }
    if (menu.selection != menu.count - 1 && buttonDevice->isPressed(BTN_DOWN)) {
        ++menu.selection;
        playEffect(moveSound);
    }
    if (buttonDevice->isPressed(BTN_B)) {
        playEffect(dingSound);
        activateEntry();
    }
}

void Game::playInput() {
    ButtonDevice& buttons = *buttonDevice;
    if (frozen) {
        if (gameOver && buttons.isPressed(BTN_B)) {
            playEffect(dingSound);
            setMode(MODE_TITLE);
        }
        return;
    }
    if (buttons.isPressed(BTN_UP) && cursorY - CELL_SIZE >= CURSOR_MIN_Y) {
        cursorY -= CELL_SIZE;
        playEffect(moveSound);
    }
    if (buttons.isPressed(BTN_DOWN) && cursorY + CELL_SIZE <= CURSOR_MAX_Y) {
        cursorY += CELL_SIZE;
        playEffect(moveSound);
    }
    if (buttons.isPressed(BTN_LEFT) && cursorX - CELL_SIZE >= CURSOR_MIN_X) {
        cursorX -= CELL_SIZE;
        playEffect(moveSound);
    }
    if (buttons.isPressed(BTN_RIGHT) && cursorX + CELL_SIZE <= CURSOR_MAX_X + CELL_SIZE - 1) {
        cursorX += CELL_SIZE;
        playEffect(moveSound);
    }
    if (buttons.isPressed(BTN_L) || buttons.isPressed(BTN_R)) instantRaise();
    if (buttons.isPressed(BTN_B)) swapAtCursor();
}

void Game::globalInput() {
    ButtonDevice& buttons = *buttonDevice;
    if (buttons.isPressed(BTN_START)) {
        if (!countdownRunning() && mode == MODE_PLAY && !gameOver) {
            playEffect(dingSound);
            frozen = !frozen;
        }
    }
    // The host's pause (a desktop window that lost focus) is START's, kept
    // until a game runs to take it.
    if (mode == MODE_PLAY && !frozen && !gameOver && !countdownRunning() &&
        platformPauseRequested()) {
        playEffect(dingSound);
        frozen = 1;
    }
    if (buttons.isPressed(BTN_SELECT)) {
        if (mode == MODE_PLAY && frozen) {
            playEffect(dingSound);
            frozen = 0;
            setMode(MODE_TITLE);
        }
    }
    if (buttons.isPressed(BTN_VOLUP)) changeVolume(+VOLUME_STEP);
    if (buttons.isPressed(BTN_VOLDOWN)) changeVolume(-VOLUME_STEP);
}
