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
    blitAt(keptScreens.wallpaper, 0, 0);

    int y = TITLE_Y;
    if (SDL_Surface* title = keptScreens.titleName.render(vera32, "Pelmora", TITLE_TEXT)) {
        blitCentred(title, y);
        y += title->h;
    }
    blitCentred(keptScreens.titleCredit.render(vera10, "Made by Renko Vallis", TITLE_TEXT), y);
    if (titlePromptShown()) {
        std::strncpy(textBuffer, text(TXT_PRESS_B), sizeof textBuffer - 1);
        textBuffer[sizeof textBuffer - 1] = '\0';
        blitCentred(keptScreens.titlePrompt.render(vera16, textBuffer, TITLE_TEXT), TITLE_PROMPT_Y);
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
    if (keptScreens.dealt && std::memcmp(deal, keptScreens.deal, sizeof deal) == 0) return;
    keepWallpaperOf(deal);
}

void Game::keepWallpaperOf(const uint8_t* deal) {
    if (!keptScreens.wallpaper)
        keptScreens.wallpaper = newPictureLike(screen, SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!keptScreens.wallpaper) return;
    int n = 0;
    for (int i = WALLPAPER_COLUMNS - 1; i >= 0; --i) {
        for (int j = WALLPAPER_ROWS - 1; j >= 0; --j) {
            SDL_Rect place = {static_cast<Sint16>(CELL_SIZE * i),
                              static_cast<Sint16>(CELL_SIZE * j), 0, 0};
            SDL_BlitSurface(wallpaperTile(deal[n++]), nullptr, keptScreens.wallpaper, &place);
        }
    }
    std::memcpy(keptScreens.deal, deal, sizeof keptScreens.deal);
    keptScreens.dealt = true;
    keptScreens.wallpaperDrawn = true;
}

// One block as the wallpaper shows it. Each wallpaper pixel depends only on
// the block pixel under it, so a block dealt on a small white canvas like
// tempScreen, laid over white, is the wallpaper's tile for that block.
SDL_Surface* Game::wallpaperTile(int kind) {
    if (keptScreens.tiles[kind]) return keptScreens.tiles[kind];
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
        std::swap(keptScreens.tiles[kind], tile);
    }
    SDL_FreeSurface(canvas);
    SDL_FreeSurface(tile);
    return keptScreens.tiles[kind];
}

void Game::drawMenuScreen() {
    if (!keptScreens.wallpaperDrawn) {
        // No title frame yet: the canvas as it is, over white.
        if (!keptScreens.wallpaper)
            keptScreens.wallpaper = newPictureLike(screen, SCREEN_WIDTH, SCREEN_HEIGHT);
        if (keptScreens.wallpaper) {
            fillSurface(keptScreens.wallpaper,
                        SDL_MapRGB(screen->format, PAPER.r, PAPER.g, PAPER.b));
            SDL_BlitSurface(tempScreen, nullptr, keptScreens.wallpaper, nullptr);
            keptScreens.wallpaperDrawn = true;
        }
    }
    blitAt(keptScreens.wallpaper, 0, 0);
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
