// A Linux desktop: the button word comes from the keyboard and joystick 0,
// through desktop_input.cpp, which holds the key map the README shows. The
// game draws on a surface of its own size; each finished frame is shown
// scaled by a whole factor (F1-F4, 2 at first; F11 toggles full screen).
#include "platform/desktop.h"

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include <SDL/SDL.h>

#include "core/game.h"
#include "core/main.h"
#include "platform/desktop_input.h"
#include "platform/desktop_x11.h"
#include "platform/platform.h"

namespace {

DesktopInput input;
volatile std::sig_atomic_t quitAsked = 0;  // set from SDL's signal handler too
bool tracing = false;
uint32_t (*testClock)() = nullptr;

const int BUTTON_HANDLE = 0;
const long NAP_NS = 250000;  // the idle loop's last millisecond, in steps of this

const int FIRST_SCALE = 2;

// A sound server feeds the card in periods of its own and underruns a
// console-sized buffer; 1024 frames at 22050 Hz is 46 ms.
const int DESKTOP_AUDIO_BUFFER = 1024;

SDL_Surface* canvas = nullptr;  // what the game draws on
SDL_Surface* window = nullptr;  // the real window, `scale` times larger
int scale = FIRST_SCALE;
int gameWidth = 0, gameHeight = 0;
int windowBpp = 0;
Uint32 windowFlags = 0;  // as the game asked, without SDL_FULLSCREEN
bool fullScreen = false;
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

void applyWindowKey(int key) {
    if (!canvas) return;
    if (key == WINDOW_KEY_FULL_SCREEN) {
        toggleFullScreen();
    } else {
        int factor = key - WINDOW_KEY_SCALE_1 + 1;
        if (factor != scale) changeWindow(factor, fullScreen);
    }
}

uint32_t now() { return testClock ? testClock() : SDL_GetTicks(); }

// Sees every event as SDL queues it, so that a press and release between two
// reads of the buttons still counts. The game drains the queue unread.
int SDLCALL filterEvent(const SDL_Event* event) { return desktopFilterEvent(event); }

void windowGone() { quitAsked = 1; }

// Xlib ends the process once this returns, so the game leaves here, as Quit
// does. Its teardown may touch the display again and come back.
void displayLost() {
    static bool leaving = false;
    if (!leaving) {
        leaving = true;
        Game::quitGame();
    }
    std::_Exit(0);
}

}  // namespace

int desktopFilterEvent(const SDL_Event* event) {
    if (event->type == SDL_QUIT || desktopWindowDestroyed(event)) {
        quitAsked = 1;
        return 0;
    }
    if (event->type == SDL_SYSWMEVENT) return 0;
    input.take(*event, now());
    return 1;
}

void desktopSetTrace(bool on) { tracing = on; }

void desktopUseClock(uint32_t (*clock)()) { testClock = clock; }

void platformStartup() {}

uint32_t platformTicks() { return now(); }

long platformCalendarSeconds() { return static_cast<long>(std::time(nullptr)); }

int platformOpenButtons() { return BUTTON_HANDLE; }

void platformReadButtons(int, uint32_t* word) {
    // Pumped here, the keys are as of now, however long the last pass idled.
    SDL_PumpEvents();
    for (int key; (key = input.takeWindowKey()) != WINDOW_KEY_NONE;) applyWindowKey(key);
    *word = input.word(now());
}

bool platformQuitRequested() { return quitAsked != 0; }

bool platformPauseRequested() { return input.takePauseRequest(); }

bool platformTracing() { return tracing; }

bool platformPlaySilently() {
    std::printf("No audio device (%s): playing without sound\n", SDL_GetError());
    std::fflush(stdout);
    // SDL counts audio as started even when it found no driver.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return true;
}

int platformAudioBuffer(int) { return DESKTOP_AUDIO_BUFFER; }

const char* platformRegisterDevice() { return "/dev/mem stand-in (ordinary memory)"; }

SDL_Surface* platformSetVideoMode(int width, int height, int bpp, uint32_t flags) {
    // SDL has turned SIGINT and SIGTERM into quit requests, which now end
    // the game as Quit does.
    SDL_SetEventFilter(filterEvent);
    SDL_WM_SetCaption("Pelmora", "Pelmora");
    gameWidth = width;
    gameHeight = height;
    windowBpp = bpp;
    windowFlags = flags & ~static_cast<Uint32>(SDL_FULLSCREEN);
    if (!openWindow(FIRST_SCALE, (flags & SDL_FULLSCREEN) != 0)) return nullptr;
    desktopWatchX11(windowGone, displayLost);
    const SDL_PixelFormat* f = window->format;
    canvas = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, bpp, f->Rmask, f->Gmask, f->Bmask,
                                  f->Amask);
    return canvas;
}

void platformPresent(SDL_Surface* screen) { show(screen); }

void platformBeginPass() {}

void platformIdle(const LoopStamps& stamps) {
    if (testClock) return;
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
void platformNoteLogicFrame() { input.logicFrameDone(); }
void platformNoteAcceptedPress(int button, uint32_t at) { input.pressAccepted(button, at); }
void platformNoteRiseTick() {}
