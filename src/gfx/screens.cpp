// The title screen, the menu screen and the two play-field overlays.
#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/game.h"
#include "gfx/draw.h"
#include "platform/platform.h"

namespace {

void fillSurface(SDL_Surface* surface, Uint32 colour) {
    SDL_Rect all = {0, 0, static_cast<Uint16>(surface->w), static_cast<Uint16>(surface->h)};
    SDL_FillRect(surface, &all, colour);
}

}  // namespace

void Game::drawCentredText(TTF_Font* font, const char* line, SDL_Color colour, int y) {
    blitCentred(renderText(font, line, colour), y);
}

void Game::drawTitleScreen() {
    drawWallpaper();
    blitAt(screenCache.wallpaper, 0, 0);

    int y = TITLE_Y;
    if (SDL_Surface* title = screenCache.titleName.render(vera32, "Pelmora", TITLE_TEXT)) {
        blitCentred(title, y);
        y += title->h;
    }
    blitCentred(screenCache.titleCredit.render(vera10, "Made by Renko Vallis", TITLE_TEXT), y);
    if (titlePromptShown()) {
        std::strncpy(textBuffer, text(TXT_PRESS_B), sizeof textBuffer - 1);
        textBuffer[sizeof textBuffer - 1] = '\0';
        blitCentred(screenCache.titlePrompt.render(vera16, textBuffer, TITLE_TEXT), TITLE_PROMPT_Y);
    }
}

// Deals the wallpaper and keeps it as it shows on screen: white, under the
// translucent canvas of translucent blocks. Redrawn only when the deal differs.
void Game::drawWallpaper() {
    // Seeded by the second, so the wallpaper changes once a second.
    std::srand(static_cast<unsigned>(platformCalendarSeconds()));
    uint8_t deal[WALLPAPER_TILES];
    int n = 0;
    for (int i = WALLPAPER_COLUMNS - 1; i >= 0; --i)
        for (int j = WALLPAPER_ROWS - 1; j >= 0; --j)
            deal[n++] = static_cast<uint8_t>(std::rand() % COLOUR_COUNT);
    if (screenCache.dealt && std::memcmp(deal, screenCache.deal, sizeof deal) == 0) return;
    cacheWallpaperOf(deal);
}

void Game::cacheWallpaperOf(const uint8_t* deal) {
    if (!screenCache.wallpaper)
        screenCache.wallpaper = newPictureLike(screen, SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!screenCache.wallpaper) return;
    int n = 0;
    for (int i = WALLPAPER_COLUMNS - 1; i >= 0; --i) {
        for (int j = WALLPAPER_ROWS - 1; j >= 0; --j) {
            SDL_Rect place = {static_cast<Sint16>(CELL_SIZE * i),
                              static_cast<Sint16>(CELL_SIZE * j), 0, 0};
            SDL_BlitSurface(wallpaperTile(deal[n++]), nullptr, screenCache.wallpaper, &place);
        }
    }
    std::memcpy(screenCache.deal, deal, sizeof screenCache.deal);
    screenCache.dealt = true;
    screenCache.wallpaperDrawn = true;
}

// One block as the wallpaper shows it. Each wallpaper pixel depends only on
// the block pixel under it, so a block dealt on a small white canvas like
// tempScreen, laid over white, is the wallpaper's tile for that block.
SDL_Surface* Game::wallpaperTile(int kind) {
    if (screenCache.tiles[kind]) return screenCache.tiles[kind];
    Uint32 paper = SDL_MapRGB(screen->format, PAPER.r, PAPER.g, PAPER.b);
    SDL_Surface* canvas = newPictureLike(tempScreen, CELL_SIZE, CELL_SIZE);
    SDL_Surface* tile = newPictureLike(screen, CELL_SIZE, CELL_SIZE);
    if (canvas && tile) {
        SDL_SetAlpha(canvas, ALPHA_FLAGS, tempScreen->format->alpha);
        fillSurface(canvas, paper);
        SDL_Rect source = {0, 0, CELL_SIZE, CELL_SIZE};
        SDL_BlitSurface(blockImage[kind], &source, canvas, nullptr);
        fillSurface(tile, paper);
        SDL_BlitSurface(canvas, nullptr, tile, nullptr);
        std::swap(screenCache.tiles[kind], tile);
    }
    SDL_FreeSurface(canvas);
    SDL_FreeSurface(tile);
    return screenCache.tiles[kind];
}

void Game::drawMenuScreen() {
    if (!screenCache.wallpaperDrawn) {
        // No title frame yet: the canvas as it is, over white.
        if (!screenCache.wallpaper)
            screenCache.wallpaper = newPictureLike(screen, SCREEN_WIDTH, SCREEN_HEIGHT);
        if (screenCache.wallpaper) {
            fillSurface(screenCache.wallpaper,
                        SDL_MapRGB(screen->format, PAPER.r, PAPER.g, PAPER.b));
            SDL_BlitSurface(tempScreen, nullptr, screenCache.wallpaper, nullptr);
            screenCache.wallpaperDrawn = true;
        }
    }
    blitAt(screenCache.wallpaper, 0, 0);
    drawMenu();
}

void Game::drawPauseOverlay() {
    darkenWhole(screen);
    if (SDL_Surface* line = renderText(vera16, text(TXT_PAUSED), PLAY_TEXT))
        blitCentred(line, (SCREEN_HEIGHT - line->h) / 2);
    // The lower lines are placed by their own heights.
    if (SDL_Surface* line = renderText(vera10, text(TXT_PRESS_SELECT), PLAY_TEXT))
        blitCentred(line, line->h + (SCREEN_HEIGHT - line->h) / 2);
    if (SDL_Surface* line = renderText(vera10, text(TXT_PRESS_START), PLAY_TEXT))
        blitCentred(line, 2 * line->h + (SCREEN_HEIGHT - line->h) / 2);
}

void Game::drawGameOverOverlay() {
    darkenWhole(screen);
    int captionHeight = 0;
    if (SDL_Surface* caption = renderText(vera32, text(TXT_GAME_OVER), PLAY_TEXT)) {
        captionHeight = caption->h;
        blitCentred(caption, (SCREEN_HEIGHT - caption->h) / 2);
    }
    drawCentredText(vera16, text(TXT_PRESS_B), PLAY_TEXT,
                    captionHeight + (SCREEN_HEIGHT - captionHeight) / 2);
}
