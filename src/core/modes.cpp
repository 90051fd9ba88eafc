// Screen modes, the level, and the two animation end callbacks.
#include <cstdio>

#include "core/game.h"
#include "platform/platform.h"

void Game::setMode(int32_t newMode) {
    platformNoteMode(newMode);
    switch (newMode) {
    case MODE_MENU:
        switchMusic("data/music/menu.ogg", "menu music");
        showMainMenu();
        mode = MODE_MENU;
        break;
    case MODE_TITLE:
        switchMusic("data/music/title.ogg", "title music");
        mode = MODE_TITLE;
        frozen = 0;
        gameOver = 1;  // the prompt starts in its shown phase
        speed = 1;     // so it blinks once a second whatever the last game reached
        break;
    case MODE_PLAY:
        stopMusic();
        newBoard();
        loadLevel(LEVEL_WOOD);
        mode = MODE_PLAY;
        setSheetShown(SHEET_COUNTDOWN, true);
        startAnimation(SHEET_COUNTDOWN, 1, 0, 2, countdownEnd);
        break;
    case MODE_QUIT:
        fatalExit(EXIT_NORMAL, "");
    default:
        std::printf("Error! Invalid game mode initialised: %ld\n", static_cast<long>(newMode));
        std::fflush(stdout);
        break;
    }
}

void Game::loadLevel(int level) {
    if (level != LEVEL_WOOD) {
        std::fputs("Error! Invalid level\n", stdout);
        std::fflush(stdout);
        return;
    }
    SDL_FreeSurface(background);
    background = nullptr;
    // In the screen's format, so that drawing it is a plain copy.
    background = loadImage("data/images/backgrounds/wood.png", "wood level background");
    ++screenCache.backgroundSerial;
    switchMusic("data/music/wood.ogg", "wood level music");
}

void Game::countdownEnd() {
    game.countdownFreeze = 0;
    game.riseBlocked = 0;
}

void Game::comboEnd() { game.combo = 0; }
