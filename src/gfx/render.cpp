// One frame: dispatch by mode, the play field, the countdown on top, flip.
#include <cstdio>
#include <cstring>

#include <SDL/SDL_gfxPrimitives.h>

#include "core/difficulty.h"
#include "core/game.h"
#include "gfx/draw.h"
#include "platform/platform.h"

namespace {

const SDL_Rect TILE = {0, 0, CELL_SIZE, CELL_SIZE};

}  // namespace

SDL_Surface* Game::renderText(TTF_Font* font, const char* line, SDL_Color colour) {
    SDL_FreeSurface(textSurface);
    textSurface = TTF_RenderUTF8_Solid(font, line, colour);
    return textSurface;
}

void Game::blitAt(SDL_Surface* image, int x, int y) {
    if (!image) return;
    SDL_Rect place = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    SDL_BlitSurface(image, nullptr, screen, &place);
}

void Game::blitTile(SDL_Surface* image, int x, int y) {
    SDL_Rect source = TILE;
    SDL_Rect place = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    SDL_BlitSurface(image, &source, screen, &place);
}

void Game::renderFrame() {
    std::memset(textBuffer, 0, sizeof textBuffer);
    switch (mode) {
    case MODE_PLAY: drawPlayScreen(); break;
    case MODE_TITLE: drawTitleScreen(); break;
    case MODE_MENU: drawMenuScreen(); break;
    default: break;
    }
    if (countdownRunning()) drawSheet(SHEET_COUNTDOWN);
    platformPresent(screen);
}

// Everything the cached play field is drawn from.
PlayKey Game::playKey() const {
    PlayKey key;
    std::memset(&key, 0, sizeof key);
    key.backgroundSerial = screenCache.backgroundSerial;
    key.language = language;
    key.comboShown = combo && comboShown();
    key.paused = frozen && !gameOver;
    key.gameOver = gameOver;
    key.countdown = countdownRunning();
    key.riseOffset = riseOffset;
    for (int column = 0; column < BOARD_COLUMNS; ++column) {
        for (int row = 0; row < BOARD_ROWS; ++row)
            key.colour[column][row] = board[column][row].colour;
        key.nextColour[column] = nextRow[column].colour;
    }
    return key;
}

void Game::drawPlayScreen() {
    if (!screenCache.playField)
        screenCache.playField = newPictureLike(screen, screen->w, screen->h);
    if (!screenCache.playField) {
        drawPlayField();  // no memory to keep it: drawn afresh
    } else {
        PlayKey key = playKey();
        if (!screenCache.playFieldDrawn || !samePlayKey(key, screenCache.playKey)) {
            // Drawn straight into the cached picture; the screen is only written.
            SDL_Surface* shown = screen;
            screen = screenCache.playField;
            drawPlayField();
            screen = shown;
            screenCache.playKey = key;
            screenCache.playFieldDrawn = true;
        }
        blitAt(screenCache.playField, 0, 0);
    }
    if (!frozen && !gameOver) drawExplosions();
    if (!frozen) blitAt(cursorImage, cursorX, cursorY);
    drawPanel();
}

// The background, the combo box, the well and the overlays: all of the play
// screen that changes only with the state in playKey().
void Game::drawPlayField() {
    blitAt(background, 0, 0);

    if (combo && comboShown()) {
        std::snprintf(textBuffer, sizeof textBuffer, "%s!", text(TXT_COMBO));
        if (SDL_Surface* label = renderText(vera16, textBuffer, PLAY_TEXT)) {
            Sint16 left = COMBO_TEXT_X - COMBO_BOX_PAD, top = COMBO_TEXT_Y - COMBO_BOX_PAD;
            Sint16 right = COMBO_TEXT_X + label->w + COMBO_BOX_PAD;
            Sint16 bottom = COMBO_TEXT_Y + label->h + COMBO_BOX_PAD;
            boxRGBA(screen, left, top, right, bottom, SHADE.r, SHADE.g, SHADE.b, BLOCK_ALPHA);
            rectangleRGBA(screen, left, top, right, bottom, PLAY_TEXT.r, PLAY_TEXT.g,
                          PLAY_TEXT.b, SDL_ALPHA_OPAQUE);
            blitAt(label, COMBO_TEXT_X, COMBO_TEXT_Y);
        }
    }

    if (frozen && !gameOver) {
        drawPauseOverlay();
        return;
    }
    if (countdownRunning()) darkenWhole(screen);

    for (int column = BOARD_COLUMNS - 1; column >= 0; --column) {
        int x = WELL_X + CELL_SIZE * column;
        for (int row = BOARD_ROWS - 1; row >= 0; --row) {
            const Cell& cell = board[column][row];
            if (gameOver) {
                // One row higher, so row 0 lies under the spikes.
                if (cell.colour != COLOUR_EMPTY)
                    blitTile(blackBlock, x, SPIKES_Y + CELL_SIZE * row - riseOffset);
                continue;
            }
            int y = WELL_Y + CELL_SIZE * row - riseOffset;
            if (cell.colour >= 0 && cell.colour < COLOUR_COUNT)
                blitTile(blockImage[cell.colour], x, y);
            else if (cell.colour == COLOUR_EMPTY)
                blitTile(spaceBlock, x, y);
        }

        int nextY = SCREEN_HEIGHT - riseOffset;
        int nextColour = nextRow[column].colour;
        if (gameOver) {
            blitTile(blackBlock, x, nextY);
        } else if (nextColour >= 0 && nextColour < COLOUR_COUNT) {
            SDL_Surface* block = blockImage[nextColour];
            SDL_SetAlpha(block, ALPHA_FLAGS, NEXT_ROW_ALPHA);
            blitTile(block, x, nextY);
            SDL_SetAlpha(block, ALPHA_FLAGS, BLOCK_ALPHA);
        }

        blitTile(spikesImage, x, SPIKES_Y);
    }

    if (gameOver) drawGameOverOverlay();
}

// Each exploding cell's strip frame over its block; drawing advances it.
void Game::drawExplosions() {
    for (int column = BOARD_COLUMNS - 1; column >= 0; --column) {
        int x = WELL_X + CELL_SIZE * column;
        for (int row = BOARD_ROWS - 1; row >= 0; --row) {
            Cell& cell = board[column][row];
            int stage = cell.explosionStage;
            if (!stage) continue;
            int y = WELL_Y + CELL_SIZE * row - riseOffset;
            SDL_Rect frame = {static_cast<Sint16>(CELL_SIZE * (stage - 1)), 0, CELL_SIZE,
                              CELL_SIZE};
            SDL_Rect place = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
            SDL_BlitSurface(explosionStrip, &frame, screen, &place);
            // The only game state drawing changes: an explosion moves on as it is drawn.
            advanceExplosion(cell);
            // The spikes (solid) lie over a cell that reaches up into their row.
            if (y < SPIKES_Y + CELL_SIZE && y + CELL_SIZE > SPIKES_Y)
                blitTile(spikesImage, x, SPIKES_Y);
        }
    }
}

// Score, speed and difficulty, undarkened on top of every play state.
void Game::drawPanel() {
    int y = PANEL_Y;
    std::snprintf(textBuffer, sizeof textBuffer, "%s: %u", text(TXT_SCORE), score);
    if (SDL_Surface* line = screenCache.panel[0].render(vera10, textBuffer, PLAY_TEXT)) {
        blitAt(line, PANEL_X, y);
        y += line->h;
    }
    std::snprintf(textBuffer, sizeof textBuffer, "%s: %u", text(TXT_SPEED),
                  static_cast<unsigned>(speed));
    if (SDL_Surface* line = screenCache.panel[1].render(vera10, textBuffer, PLAY_TEXT)) {
        blitAt(line, PANEL_X, y);
        y += line->h;
    }
    if (SDL_Surface* line = screenCache.panel[2].render(
            vera10, text(difficultyName(difficulty)), PLAY_TEXT))
        blitAt(line, PANEL_X, y);
}
