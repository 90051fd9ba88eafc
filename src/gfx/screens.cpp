// The title screen, the menu screen and the two play-field overlays.
#include <cstdlib>
#include <cstring>

#include <SDL/SDL_gfxPrimitives.h>

#include "core/game.h"
#include "platform/platform.h"

namespace {

const SDL_Color BLACK = {0, 0, 0, 0};
const SDL_Color WHITE = {255, 255, 255, 0};
const int TITLE_Y = 50;         // px
const int TITLE_PROMPT_Y = 192; // px
const int WALLPAPER_COLUMNS = SCREEN_WIDTH / CELL_SIZE;  // 20
const int WALLPAPER_ROWS = SCREEN_HEIGHT / CELL_SIZE;    // 15

void fillSurface(SDL_Surface* surface, Uint32 colour) {
    SDL_Rect all = {0, 0, static_cast<Uint16>(surface->w), static_cast<Uint16>(surface->h)};
    SDL_FillRect(surface, &all, colour);
}

}  // namespace

void Game::drawCentredText(TTF_Font* font, const char* line, SDL_Color colour, int y) {
    if (SDL_Surface* image = renderText(font, line, colour))
        blitAt(image, (SCREEN_WIDTH - image->w) / 2, y);
}

void Game::drawTitleScreen() {
    fillSurface(screen, SDL_MapRGB(screen->format, 255, 255, 255));
    drawWallpaper();
    blitAt(tempScreen, 0, 0);

    int y = TITLE_Y;
    if (SDL_Surface* title = renderText(vera32, "Pelmora", BLACK)) {
        blitAt(title, (SCREEN_WIDTH - title->w) / 2, y);
        y += title->h;
    }
    drawCentredText(vera10, "Made by Renko Vallis", BLACK, y);
    if (gameOver) {
        std::strncpy(textBuffer, text(TXT_PRESS_B), sizeof textBuffer - 1);
        textBuffer[sizeof textBuffer - 1] = '\0';
        drawCentredText(vera16, textBuffer, BLACK, TITLE_PROMPT_Y);
    }
}

void Game::drawWallpaper() {
    fillSurface(tempScreen, SDL_MapRGB(screen->format, 255, 255, 255));
    // Seeded by the second, so the wallpaper changes once a second.
    std::srand(static_cast<unsigned>(platformCalendarSeconds()));
    for (int i = WALLPAPER_COLUMNS - 1; i >= 0; --i) {
        for (int j = WALLPAPER_ROWS - 1; j >= 0; --j) {
            SDL_Rect source = {0, 0, CELL_SIZE, CELL_SIZE};
            SDL_Rect place = {static_cast<Sint16>(CELL_SIZE * i), static_cast<Sint16>(CELL_SIZE * j),
                              0, 0};
            SDL_BlitSurface(blockImage[std::rand() % COLOUR_COUNT], &source, tempScreen, &place);
        }
    }
}

void Game::drawMenuScreen() {
    fillSurface(screen, SDL_MapRGB(screen->format, 255, 255, 255));
    blitAt(tempScreen, 0, 0);
    drawMenu();
}

void Game::drawPauseOverlay() {
    boxRGBA(screen, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, 0, 0, 0, BLOCK_ALPHA);
    if (SDL_Surface* line = renderText(vera16, text(TXT_PAUSED), WHITE))
        blitAt(line, (SCREEN_WIDTH - line->w) / 2, (SCREEN_HEIGHT - line->h) / 2);
    // The lower lines are placed by their own heights.
    if (SDL_Surface* line = renderText(vera10, text(TXT_PRESS_SELECT), WHITE))
        blitAt(line, (SCREEN_WIDTH - line->w) / 2, line->h + (SCREEN_HEIGHT - line->h) / 2);
    if (SDL_Surface* line = renderText(vera10, text(TXT_PRESS_START), WHITE))
        blitAt(line, (SCREEN_WIDTH - line->w) / 2, 2 * line->h + (SCREEN_HEIGHT - line->h) / 2);
}

void Game::drawGameOverOverlay() {
    boxRGBA(screen, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, 0, 0, 0, BLOCK_ALPHA);
    int captionHeight = 0;
    if (SDL_Surface* caption = renderText(vera32, text(TXT_GAME_OVER), WHITE)) {
        captionHeight = caption->h;
        blitAt(caption, (SCREEN_WIDTH - caption->w) / 2, (SCREEN_HEIGHT - caption->h) / 2);
    }
    drawCentredText(vera16, text(TXT_PRESS_B), WHITE,
                    captionHeight + (SCREEN_HEIGHT - captionHeight) / 2);
}
