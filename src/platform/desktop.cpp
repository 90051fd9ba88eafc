// A Linux desktop: the button word comes from the keyboard and joystick 0.
// The key map lives only here (and in the README). The game draws on a
// surface of its own size; each finished frame is shown scaled by a whole
// factor (F1-F4, 2 at first; F11 toggles full screen).
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <vector>

#include <SDL/SDL.h>

#include "core/game.h"
#include "input/buttons.h"
#include "platform/platform.h"
#include "platform/standin_registers.h"

namespace {

struct KeyBit {
    SDLKey key;
    int bit;
};

const KeyBit KEY_MAP[] = {
    {SDLK_UP, BIT_UP},           {SDLK_DOWN, BIT_DOWN},         {SDLK_LEFT, BIT_LEFT},
    {SDLK_RIGHT, BIT_RIGHT},     {SDLK_KP8, BIT_UP},            {SDLK_KP2, BIT_DOWN},
    {SDLK_KP4, BIT_LEFT},        {SDLK_KP6, BIT_RIGHT},         {SDLK_KP7, BIT_UPLEFT},
    {SDLK_KP9, BIT_UPRIGHT},     {SDLK_KP1, BIT_DOWNLEFT},      {SDLK_KP3, BIT_DOWNRIGHT},
    {SDLK_SPACE, BIT_B},         {SDLK_z, BIT_B},               {SDLK_x, BIT_A},
    {SDLK_c, BIT_X},             {SDLK_v, BIT_Y},               {SDLK_a, BIT_L},
    {SDLK_PAGEUP, BIT_L},        {SDLK_s, BIT_R},               {SDLK_PAGEDOWN, BIT_R},
    {SDLK_RETURN, BIT_START},    {SDLK_KP_ENTER, BIT_START},    {SDLK_ESCAPE, BIT_SELECT},
    {SDLK_BACKSPACE, BIT_SELECT}, {SDLK_PLUS, BIT_VOLUP},       {SDLK_EQUALS, BIT_VOLUP},
    {SDLK_KP_PLUS, BIT_VOLUP},   {SDLK_MINUS, BIT_VOLDOWN},     {SDLK_KP_MINUS, BIT_VOLDOWN},
};

// Joystick buttons in the usual order of Linux pads: south, east, west,
// north, shoulders, back, start.
const int JOY_BUTTON_BITS[] = {BIT_B, BIT_A, BIT_Y, BIT_X, BIT_L, BIT_R, BIT_SELECT, BIT_START};
const Sint16 AXIS_DEAD_ZONE = 16000;
const int BUTTON_HANDLE = 0;

const long NAP_NS = 250000;  // the idle loop's last millisecond, in steps of this

const int FIRST_SCALE = 2;
const SDLKey SCALE_KEYS[] = {SDLK_F1, SDLK_F2, SDLK_F3, SDLK_F4};  // 1x to 4x
const SDLKey FULL_SCREEN_KEY = SDLK_F11;
const int WINDOW_KEY_COUNT = 5;  // the scale keys, then the full-screen key

SDL_Surface* canvas = nullptr;  // what the game draws on
SDL_Surface* window = nullptr;  // the real window, `scale` times larger
int scale = FIRST_SCALE;
int gameWidth = 0, gameHeight = 0;
int windowBpp = 0;
Uint32 windowFlags = 0;  // as the game asked, without SDL_FULLSCREEN
bool fullScreen = false;
bool windowKeyWasDown[WINDOW_KEY_COUNT] = {};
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
    case 2: scaleRows<Uint16>(frame, window, scale); break;
    case 4: scaleRows<Uint32>(frame, window, scale); break;
    default: break;
    }
    if (SDL_MUSTLOCK(window)) SDL_UnlockSurface(window);
    SDL_Flip(window);
    shown.assign(pixels, pixels + bytes);
}

// The window keeps the game's pixel depth, so that SDL_DisplayFormat, which
// goes by the window, gives the game the formats it has on the console.
bool openWindow(int factor, bool full) {
    Uint32 flags = windowFlags | (full ? SDL_FULLSCREEN : 0);
    SDL_Surface* opened = SDL_SetVideoMode(gameWidth * factor, gameHeight * factor, windowBpp, flags);
    if (!opened) return false;
    window = opened;
    scale = factor;
    fullScreen = full;
    shown.clear();
    return true;
}

// The last finished frame is shown again at once in the new window.
void changeWindow(int factor, bool full) {
    int oldScale = scale;
    bool oldFull = fullScreen;
    if (!openWindow(factor, full)) openWindow(oldScale, oldFull);
    show(canvas);
}

void toggleFullScreen() {
    // In place where the window system can; otherwise a new video mode.
    if (window && SDL_WM_ToggleFullScreen(window)) {
        fullScreen = (window->flags & SDL_FULLSCREEN) != 0;
        return;
    }
    changeWindow(scale, !fullScreen);
}

void readWindowKeys(const Uint8* keys) {
    for (int i = 0; i < WINDOW_KEY_COUNT; ++i) {
        SDLKey key = i < 4 ? SCALE_KEYS[i] : FULL_SCREEN_KEY;
        bool down = keys[key] != 0;
        bool pressed = down && !windowKeyWasDown[i];
        windowKeyWasDown[i] = down;
        if (!pressed || !canvas) continue;
        if (i < 4) {
            if (i + 1 != scale) changeWindow(i + 1, fullScreen);
        } else {
            toggleFullScreen();
        }
    }
}

uint32_t joystickWord() {
    if (SDL_NumJoysticks() < 1) return 0;
    SDL_Joystick* pad = SDL_JoystickOpened(0) ? SDL_JoystickOpen(0) : nullptr;
    if (!pad) return 0;
    SDL_JoystickClose(pad);  // SDL counts opens; the Game holds its own
    uint32_t word = 0;
    int buttons = SDL_JoystickNumButtons(pad);
    for (int i = 0; i < buttons && i < 8; ++i)
        if (SDL_JoystickGetButton(pad, i)) word |= 1u << JOY_BUTTON_BITS[i];
    if (SDL_JoystickNumAxes(pad) >= 2) {
        Sint16 x = SDL_JoystickGetAxis(pad, 0), y = SDL_JoystickGetAxis(pad, 1);
        if (x < -AXIS_DEAD_ZONE) word |= 1u << BIT_LEFT;
        if (x > AXIS_DEAD_ZONE) word |= 1u << BIT_RIGHT;
        if (y < -AXIS_DEAD_ZONE) word |= 1u << BIT_UP;
        if (y > AXIS_DEAD_ZONE) word |= 1u << BIT_DOWN;
    }
    if (SDL_JoystickNumHats(pad) >= 1) {
        Uint8 hat = SDL_JoystickGetHat(pad, 0);
        if (hat & SDL_HAT_UP) word |= 1u << BIT_UP;
        if (hat & SDL_HAT_DOWN) word |= 1u << BIT_DOWN;
        if (hat & SDL_HAT_LEFT) word |= 1u << BIT_LEFT;
        if (hat & SDL_HAT_RIGHT) word |= 1u << BIT_RIGHT;
    }
    return word;
}

}  // namespace

void platformStartup() {}

uint32_t platformTicks() { return SDL_GetTicks(); }

long platformCalendarSeconds() { return static_cast<long>(std::time(nullptr)); }

int platformOpenButtons() { return BUTTON_HANDLE; }

void platformReadButtons(int, uint32_t* word) {
    // Pumped here, the keys are as of now, however long the last pass idled.
    SDL_PumpEvents();
    const Uint8* keys = SDL_GetKeyState(nullptr);
    readWindowKeys(keys);
    uint32_t fresh = 0;
    for (const KeyBit& entry : KEY_MAP)
        if (keys[entry.key]) fresh |= 1u << entry.bit;
    *word = fresh | joystickWord();
}

int platformOpenRegisters() { return standinOpenRegisters(); }

volatile void* platformMapRegisters(int, std::size_t length, uint32_t) {
    return standinMapRegisters(length);
}

void platformStartLauncher() {}

bool platformQuitRequested() { return false; }

SDL_Surface* platformSetVideoMode(int width, int height, int bpp, uint32_t flags) {
    // SDL turns SIGINT and SIGTERM into quit events, which the game ignores;
    // give them back so Ctrl-C and kill end a desktop run.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    SDL_WM_SetCaption("Pelmora", "Pelmora");
    gameWidth = width;
    gameHeight = height;
    windowBpp = bpp;
    windowFlags = flags & ~static_cast<Uint32>(SDL_FULLSCREEN);
    if (!openWindow(FIRST_SCALE, (flags & SDL_FULLSCREEN) != 0)) return nullptr;
    const SDL_PixelFormat* f = window->format;
    canvas = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, bpp, f->Rmask, f->Gmask, f->Bmask,
                                  f->Amask);
    return canvas;
}

void platformPresent(SDL_Surface* screen) { show(screen); }

void platformBeginPass() {}

void platformIdle(const LoopStamps& stamps) {
    // Sleeps until a millisecond before the next step is due, then naps
    // briefly, so that the step starts well within a millisecond of its time.
    uint32_t wait = msUntilNextStep(stamps);
    if (wait >= 2) {
        SDL_Delay(wait - 1);
    } else if (wait == 1) {
        const timespec nap = {0, NAP_NS};
        nanosleep(&nap, nullptr);
    }
}

void platformNoteEffect(const char*) {}
void platformNoteMusic(const char*) {}
void platformNoteLogicFrame() {}
void platformNoteRiseTick() {}

int main() { return gameMain(); }
