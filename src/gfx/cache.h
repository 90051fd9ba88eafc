// What the screens cache from one frame to the next: pictures and rendered
// texts, each drawn again only when the state it shows has changed. An
// unchanged screen then costs a copy and a few small blits.
#ifndef PELMORA_SCREEN_CACHE_H
#define PELMORA_SCREEN_CACHE_H

#include <cstdint>
#include <string>

#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>

#include "board/cell.h"
#include "gfx/layout.h"
#include "gfx/menu.h"

// A rendered text, rendered again only when its font, string or colour changes.
class CachedText {
public:
    SDL_Surface* render(TTF_Font* font, const char* text, SDL_Color colour);
    void forget();  // the next render renders, whatever it is given

private:
    TTF_Font* font_ = nullptr;
    std::string text_;
    SDL_Color colour_ = {};
    SDL_Surface* surface_ = nullptr;
};

// Everything the play field's cached picture is drawn from: the background,
// the combo box, the darkening and overlays, and the well. Plain 32-bit
// fields only, so that two keys compare byte for byte.
struct PlayKey {
    int32_t backgroundSerial;
    int32_t language;
    int32_t comboShown;
    int32_t paused;
    int32_t gameOver;
    int32_t countdown;
    int32_t riseOffset;
    int32_t colour[BOARD_COLUMNS][BOARD_ROWS];
    int32_t nextColour[BOARD_COLUMNS];
};

struct ScreenCache {
    // The title's wallpaper as it shows on screen, the tile choices it was
    // dealt from, and each block kind's tile as it shows on the wallpaper.
    SDL_Surface* wallpaper = nullptr;
    bool wallpaperDrawn = false;
    bool dealt = false;
    uint8_t deal[WALLPAPER_TILES] = {};
    SDL_Surface* tiles[COLOUR_COUNT] = {};

    // The play field up to its overlays: no explosions, cursor or panel.
    SDL_Surface* playField = nullptr;
    bool playFieldDrawn = false;
    PlayKey playKey = {};
    // Bumped whenever the level background is replaced.
    int32_t backgroundSerial = 0;

    CachedText titleName, titleCredit, titlePrompt;
    CachedText panel[3];
    CachedText menuLines[MENU_MAX_ENTRIES];
};

// The screens' cached pictures and texts: the drawing's own, apart from the
// Game record (core/global.cpp defines it beside the game).
extern ScreenCache screenCache;

bool samePlayKey(const PlayKey& a, const PlayKey& b);

// A w x h picture in the screen's own format, so that copying it either way
// is a plain copy. Answers null when memory runs out.
SDL_Surface* newPictureLike(SDL_Surface* screen, int w, int h);

// The same pixels as a box of SHADE at BLOCK_ALPHA (boxRGBA) over the
// whole surface: on a 5-6-5 surface each channel c becomes floor(3c / 8).
void darkenWhole(SDL_Surface* surface);

#endif
