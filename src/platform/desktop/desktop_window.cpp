// The desktop's window and the picture in it.
#include "platform/desktop/desktop_window.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <SDL/SDL_image.h>

#include "platform/desktop/desktop.h"
#include "platform/desktop/desktop_window_icon.h"

namespace {

SDL_Surface* canvas = nullptr;  // what the game draws on
SDL_Surface* window = nullptr;  // the real window, or the whole screen
int scale = FIRST_SCALE;        // the window's, kept while the screen is full
int pictureScale = FIRST_SCALE; // what the picture is shown at now
int screenWidth = 0, screenHeight = 0;  // the desktop's, 0 when SDL cannot tell
int gameWidth = 0, gameHeight = 0;
int windowBpp = 0;
Uint32 windowFlags = 0;  // as the game asked, without SDL_FULLSCREEN
bool fullScreen = false;
bool fullScreenAsKept = false;  // the player's choice, whatever the command line asked
bool startFullScreen = false;   // --fullscreen, until the player changes the window
int givenWidth = 0, givenHeight = 0;  // the screen's size as the command line gave it
std::vector<Uint8> shown;  // the canvas as last shown; empty when the window has lost it

// Each pixel becomes a factor x factor square; a larger window (full screen)
// gets the picture in its middle.
template <typename Pixel>
void scaleRows(const SDL_Surface* from, SDL_Surface* to, int factor) {
    int left = (to->w - from->w * factor) / 2, top = (to->h - from->h * factor) / 2;
    if (left < 0 || top < 0) return;
    std::size_t rowBytes = static_cast<std::size_t>(from->w) * factor * sizeof(Pixel);
    for (int y = 0; y < from->h; ++y) {
        const Pixel* source = reinterpret_cast<const Pixel*>(
            static_cast<const Uint8*>(from->pixels) + y * from->pitch);
        Uint8* firstRow = static_cast<Uint8*>(to->pixels) + (top + y * factor) * to->pitch +
                          left * sizeof(Pixel);
        Pixel* out = reinterpret_cast<Pixel*>(firstRow);
        if (factor == 1) {
            std::memcpy(out, source, rowBytes);
            continue;
        }
        for (int x = 0; x < from->w; ++x)
            for (int i = 0; i < factor; ++i) *out++ = source[x];
        for (int i = 1; i < factor; ++i) std::memcpy(firstRow + i * to->pitch, firstRow, rowBytes);
    }
}

// Most frames equal the one before (a menu, a paused or slowly rising well);
// the window already shows those, so they cost neither scaling nor a flip.
void show(SDL_Surface* frame) {
    if (!window || frame->format->BytesPerPixel != window->format->BytesPerPixel) return;
    std::size_t bytes = static_cast<std::size_t>(frame->pitch) * frame->h;
    const Uint8* pixels = static_cast<const Uint8*>(frame->pixels);
    if (shown.size() == bytes && std::memcmp(shown.data(), pixels, bytes) == 0) return;
    if (SDL_MUSTLOCK(window) && SDL_LockSurface(window) < 0) return;
    switch (window->format->BytesPerPixel) {
    case 2: scaleRows<Uint16>(frame, window, pictureScale); break;
    case 4: scaleRows<Uint32>(frame, window, pictureScale); break;
    default: break;
    }
    if (SDL_MUSTLOCK(window)) SDL_UnlockSurface(window);
    SDL_Flip(window);
    shown.assign(pixels, pixels + bytes);
}

// The largest whole factor at which the picture fits in width x height.
int largestScale(int width, int height) {
    int factor = std::min(width / gameWidth, height / gameHeight);
    return factor < 1 ? 1 : factor;
}

// A window that fits comfortably leaves a quarter of the screen's height free.
int fittingWindowScale() {
    if (screenWidth <= 0 || screenHeight <= 0) return FIRST_SCALE;
    return largestScale(screenWidth * 3 / 4, screenHeight * 3 / 4);
}

// The window keeps the game's pixel depth, so that SDL_DisplayFormat, which
// goes by the window, gives the game the formats it has on the console. Full
// screen is the whole screen, the picture at the largest factor that fits.
bool openWindow(int factor, bool full) {
    Uint32 flags = windowFlags | (full ? SDL_FULLSCREEN : 0);
    bool wholeScreen = full && screenWidth > 0 && screenHeight > 0;
    int width = wholeScreen ? screenWidth : gameWidth * factor;
    int height = wholeScreen ? screenHeight : gameHeight * factor;
    SDL_Surface* opened = SDL_SetVideoMode(width, height, windowBpp, flags);
    if (!opened) return false;
    window = opened;
    scale = factor;
    pictureScale = wholeScreen ? largestScale(opened->w, opened->h) : factor;
    fullScreen = full;
    SDL_FillRect(window, nullptr, SDL_MapRGB(window->format, 0, 0, 0));
    shown.clear();
    return true;
}

// The game's icon, 48 px, from packaging/icons, built into the program.
void setWindowIcon() {
    SDL_Surface* icon = IMG_Load_RW(SDL_RWFromConstMem(WINDOW_ICON_PNG, WINDOW_ICON_BYTES), 1);
    if (!icon) return;
    // The window system takes a one-bit mask, rows padded to bytes.
    std::vector<Uint8> mask(static_cast<std::size_t>((icon->w + 7) / 8) * icon->h, 0);
    if (SDL_LockSurface(icon) == 0) {
        for (int y = 0; y < icon->h; ++y)
            for (int x = 0; x < icon->w; ++x) {
                const Uint8* at = static_cast<const Uint8*>(icon->pixels) + y * icon->pitch +
                                  x * icon->format->BytesPerPixel;
                Uint32 pixel = 0;
                std::memcpy(&pixel, at, icon->format->BytesPerPixel);
                Uint8 r, g, b, a;
                SDL_GetRGBA(pixel, icon->format, &r, &g, &b, &a);
                if (a >= 128) mask[y * ((icon->w + 7) / 8) + x / 8] |= 0x80 >> (x % 8);
            }
        SDL_UnlockSurface(icon);
    }
    SDL_WM_SetIcon(icon, mask.data());
    SDL_FreeSurface(icon);
}

}  // namespace

SDL_Surface* desktopOpenWindow(int width, int height, int bpp, uint32_t flags, int chosen,
                               bool full) {
    gameWidth = width;
    gameHeight = height;
    windowBpp = bpp;
    windowFlags = flags & ~static_cast<Uint32>(SDL_FULLSCREEN);
    // Asked before the first mode is set, SDL answers the desktop's size.
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    if (givenWidth > 0) {
        screenWidth = givenWidth;
        screenHeight = givenHeight;
    } else if (info) {
        screenWidth = info->current_w;
        screenHeight = info->current_h;
    }
    setWindowIcon();
    int first = chosen > 0 ? chosen : fittingWindowScale();
    fullScreenAsKept = full;
    full = full || startFullScreen;
    if (!openWindow(first, full) && !openWindow(first, false) && !openWindow(FIRST_SCALE, false))
        return nullptr;
    const SDL_PixelFormat* f = window->format;
    canvas = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, bpp, f->Rmask, f->Gmask, f->Bmask,
                                  f->Amask);
    return canvas;
}

void desktopShow(SDL_Surface* frame) { show(frame); }

// The last finished frame is shown again at once in the new window.
void desktopChangeWindow(int factor, bool full) {
    if (!canvas) return;
    startFullScreen = false;  // the player's choice from now on
    int oldScale = scale;
    bool oldFull = fullScreen;
    if (!openWindow(factor, full)) openWindow(oldScale, oldFull);
    show(canvas);
}

bool desktopWindowOpen() { return canvas != nullptr; }

int desktopWindowScale() { return scale; }
int desktopPictureScale() { return pictureScale; }
bool desktopFullScreen() { return fullScreen; }
bool desktopKeptFullScreen() { return startFullScreen ? fullScreenAsKept : fullScreen; }

void desktopStartFullScreen(int width, int height) {
    startFullScreen = true;
    givenWidth = width > 0 && height > 0 ? width : 0;
    givenHeight = givenWidth > 0 ? height : 0;
}
