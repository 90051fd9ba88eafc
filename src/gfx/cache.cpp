#include "gfx/cache.h"

#include <cstring>

#include <SDL/SDL_gfxPrimitives.h>

// darkenWhole's 5-6-5 path is worked out for black at 160: 3/8 of each channel stays.
static_assert(SHADE.r == 0 && SHADE.g == 0 && SHADE.b == 0 && BLOCK_ALPHA == 160,
              "darkenWhole's 5-6-5 path must be worked out again for another shade");
static_assert(sizeof(PlayKey) == sizeof(int32_t) * (7 + BOARD_COLUMNS * (BOARD_ROWS + 1)),
              "PlayKey must have no padding, it is compared byte for byte");

SDL_Surface* CachedText::render(TTF_Font* font, const char* text, SDL_Color colour) {
    if (surface_ && font == font_ && text_ == text && colour.r == colour_.r &&
        colour.g == colour_.g && colour.b == colour_.b)
        return surface_;
    SDL_FreeSurface(surface_);
    surface_ = TTF_RenderUTF8_Solid(font, text, colour);
    font_ = font;
    text_ = text;
    colour_ = colour;
    return surface_;
}

void CachedText::forget() {
    SDL_FreeSurface(surface_);
    surface_ = nullptr;
}

bool samePlayKey(const PlayKey& a, const PlayKey& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

SDL_Surface* newPictureLike(SDL_Surface* screen, int w, int h) {
    const SDL_PixelFormat* f = screen->format;
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, f->BitsPerPixel, f->Rmask, f->Gmask,
                                f->Bmask, 0);
}

namespace {

// Two pixels read as one word.
typedef uint32_t __attribute__((may_alias)) Word;

const uint32_t TWO_FIVES = 0x001F001Fu;  // a 5-bit channel of two pixels
const uint32_t TWO_SIXES = 0x003F003Fu;

// floor(3c / 8) of a channel held in the low bits of both halves.
inline uint32_t threeEighths(uint32_t channels, uint32_t mask) {
    return ((channels * 3) >> 3) & mask;
}

// Two 5-6-5 pixels in one word, each channel darkened on its own.
inline uint32_t darkenPair(uint32_t pair) {
    uint32_t blue = threeEighths(pair & TWO_FIVES, TWO_FIVES);
    uint32_t green = threeEighths((pair >> 5) & TWO_SIXES, TWO_SIXES);
    uint32_t red = threeEighths((pair >> 11) & TWO_FIVES, TWO_FIVES);
    return blue | green << 5 | red << 11;
}

bool is565(const SDL_PixelFormat* f) {
    return f->BytesPerPixel == 2 && f->Rmask == 0xF800 && f->Gmask == 0x07E0 &&
           f->Bmask == 0x001F;
}

}  // namespace

void darkenWhole(SDL_Surface* surface) {
    const Sint16 right = static_cast<Sint16>(surface->w), bottom = static_cast<Sint16>(surface->h);
    if (!is565(surface->format)) {
        boxRGBA(surface, 0, 0, right, bottom, SHADE.r, SHADE.g, SHADE.b, BLOCK_ALPHA);
        return;
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) < 0) return;
    // Clipped as the box would be; two pixels a word where the row allows.
    const SDL_Rect& clip = surface->clip_rect;
    for (int y = clip.y; y < clip.y + clip.h; ++y) {
        Uint16* pixel = reinterpret_cast<Uint16*>(static_cast<Uint8*>(surface->pixels) +
                                                  y * surface->pitch) + clip.x;
        Uint16* end = pixel + clip.w;
        if (reinterpret_cast<uintptr_t>(pixel) % 4 != 0 && pixel < end) {
            *pixel = static_cast<Uint16>(darkenPair(*pixel));
            ++pixel;
        }
        for (Word* pair = reinterpret_cast<Word*>(pixel); pixel + 1 < end; pixel += 2, ++pair)
            *pair = darkenPair(*pair);
        if (pixel < end) *pixel = static_cast<Uint16>(darkenPair(*pixel));
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}
