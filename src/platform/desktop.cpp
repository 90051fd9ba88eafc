// A Linux desktop: the button word comes from the keyboard and joystick 0,
// through desktop_input.cpp, which holds the key map the README shows. The
// game draws on a surface of its own size; each finished frame is shown
// scaled by a whole factor (F1-F4, 2 at first; F11 toggles full screen).
#include "platform/desktop.h"

#include <dlfcn.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <SDL/SDL.h>
#include <SDL/SDL_image.h>

#include "core/game.h"
#include "core/main.h"
#include "platform/desktop_input.h"
#include "platform/desktop_settings.h"
#include "platform/desktop_window_icon.h"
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
const char WINDOW_CLASS[] = "pelmora";

// A sound server feeds the card in periods of its own and underruns a
// console-sized buffer; 1024 frames at 22050 Hz is 46 ms.
const int DESKTOP_AUDIO_BUFFER = 1024;

SDL_Surface* canvas = nullptr;  // what the game draws on
SDL_Surface* window = nullptr;  // the real window, or the whole screen
int scale = FIRST_SCALE;        // the window's, kept while the screen is full
int pictureScale = FIRST_SCALE; // what the picture is shown at now
int screenWidth = 0, screenHeight = 0;  // the desktop's, 0 when SDL cannot tell
int gameWidth = 0, gameHeight = 0;
int windowBpp = 0;
Uint32 windowFlags = 0;  // as the game asked, without SDL_FULLSCREEN
bool fullScreen = false;
std::vector<Uint8> shown;  // the canvas as last shown; empty when the window has lost it

DesktopSettings settings;  // as last written, or as read at start
// Read during the Game's construction, which may come before this file's
// own static initialisation: kept where its first use builds it.
std::string& settingsPath() {
    static std::string path;
    return path;
}
int chosenScale = 0;            // by F1-F4, now or in an earlier run; 0: none
bool settingsApplied = false;   // the game holds the kept language, difficulty, volume
bool settingsComplained = false;  // one line about the file, at most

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

void keepSettings();

// The last finished frame is shown again at once in the new window.
void changeWindow(int factor, bool full) {
    int oldScale = scale;
    bool oldFull = fullScreen;
    if (!openWindow(factor, full)) openWindow(oldScale, oldFull);
    show(canvas);
    keepSettings();
}

void applyWindowKey(int key) {
    if (!canvas) return;
    if (key == WINDOW_KEY_FULL_SCREEN) {
        changeWindow(scale, !fullScreen);
    } else {
        // A chosen scale is a window's: it leaves full screen.
        chosenScale = key - WINDOW_KEY_SCALE_1 + 1;
        if (chosenScale != scale || fullScreen) changeWindow(chosenScale, false);
        keepSettings();
    }
}

// alsa-lib writes every failed look for a card to standard error, eight lines
// on a machine without one; the game says it plays silently in one. libasound
// comes loaded with SDL, so it is looked up rather than linked.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

void silenceAlsa() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (void* set = dlsym(RTLD_DEFAULT, "snd_lib_error_set_handler"))
        reinterpret_cast<SetHandler>(set)(quietAlsa);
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

void complainAboutSettings(const char* what) {
    if (settingsComplained) return;
    settingsComplained = true;
    std::printf("Settings file %s %s\n", settingsPath().c_str(), what);
    std::fflush(stdout);
}

void readSettings() {
    settingsPath() = desktopSettingsPath();
    switch (readDesktopSettings(settingsPath(), &settings)) {
    case SETTINGS_DAMAGED: complainAboutSettings("is damaged: defaults where it is"); break;
    case SETTINGS_UNREADABLE: complainAboutSettings("cannot be read: defaults"); break;
    case SETTINGS_READ:
    case SETTINGS_ABSENT: break;
    }
    chosenScale = settings.scale;
}

// Written when something kept has changed since the last write.
void keepSettings() {
    DesktopSettings now = settings;
    now.scale = chosenScale;
    if (settingsApplied) {
        now.language = game.language;
        now.difficulty = game.difficulty;
        now.volume = game.volume;
    }
    now.fullScreen = fullScreen;
    if (now == settings) return;
    settings = now;
    if (!settingsPath().empty() && !writeDesktopSettings(settingsPath(), settings))
        complainAboutSettings("cannot be written: settings are not kept");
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

void desktopApplySettings() {
    game.language = settings.language;
    game.difficulty = settings.difficulty;
    game.volume = settings.volume;
    Mix_Volume(-1, game.volume);
    Mix_VolumeMusic(game.volume);
    settingsApplied = true;
}

int desktopWindowScale() { return scale; }
int desktopPictureScale() { return pictureScale; }
bool desktopFullScreen() { return fullScreen; }

void desktopUseClock(uint32_t (*clock)()) { testClock = clock; }

void platformStartup() {
    silenceAlsa();
    readSettings();
    // The window's class names the game, as the menu entry's StartupWMClass does.
    setenv("SDL_VIDEO_X11_WMCLASS", WINDOW_CLASS, 0);
}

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
    // The timer subsystem's thread wakes every millisecond for timers the
    // game never sets; SDL_GetTicks and SDL_Delay work without it.
    if (SDL_WasInit(SDL_INIT_TIMER)) SDL_QuitSubSystem(SDL_INIT_TIMER);
    SDL_WM_SetCaption("Pelmora", "Pelmora");
    gameWidth = width;
    gameHeight = height;
    windowBpp = bpp;
    windowFlags = flags & ~static_cast<Uint32>(SDL_FULLSCREEN);
    // Asked before the first mode is set, SDL answers the desktop's size.
    if (const SDL_VideoInfo* info = SDL_GetVideoInfo()) {
        screenWidth = info->current_w;
        screenHeight = info->current_h;
    }
    setWindowIcon();
    int first = chosenScale > 0 ? chosenScale : fittingWindowScale();
    bool full = settings.fullScreen || (flags & SDL_FULLSCREEN) != 0;
    if (!openWindow(first, full) && !openWindow(first, false) && !openWindow(FIRST_SCALE, false))
        return nullptr;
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
void platformNoteLogicFrame() {
    input.logicFrameDone();
    keepSettings();
}
void platformNoteAcceptedPress(int button, uint32_t at) { input.pressAccepted(button, at); }
void platformNoteRiseTick() {}
