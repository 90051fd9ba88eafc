// A Linux desktop: the button word comes from the keyboard and joystick 0,
// through the key logic and table the browser shares (platform/keys/). The
// game draws on a surface of its own size; each finished frame is shown
// scaled by a whole factor (F1-F4, 2 at first; F11 toggles full screen) in
// the window of desktop_window.cpp.
#include "platform/desktop/desktop.h"

#include <dlfcn.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include <SDL/SDL.h>

#include "core/game.h"
#include "loop/loop_driver.h"
#include "loop/pass_input.h"
#include "loop/pass_seam.h"
#include "platform/desktop/desktop_compat.h"
#include "platform/settings/settings_file.h"
#include "platform/desktop/desktop_window.h"
#include "platform/desktop/desktop_x11.h"
#include "platform/keys/desktop_input.h"
#include "platform/platform.h"

namespace {

DesktopInput keys;
volatile std::sig_atomic_t quitAsked = 0;  // set from SDL's signal handler too
bool tracing = false;
uint32_t (*testClock)() = nullptr;

const int BUTTON_HANDLE = 0;
const long NAP_NS = 250000;  // the idle loop's last millisecond, in steps of this

const char WINDOW_CLASS[] = "pelmora";

SavedSettings settings;  // as last written, or as read at start
// Read during the Game's construction, which may come before this file's
// own static initialisation: kept where its first use builds it.
std::string& settingsPath() {
    static std::string path;
    return path;
}
int chosenScale = 0;            // by F1-F4, now or in an earlier run; 0: none
int chosenSwap = SWAP_SOUTH;    // the pad's swap button, as kept or as the command line chose
int swapOnCommandLine = -1;
bool settingsApplied = false;   // the game holds the kept language, difficulty, volume
bool settingsComplained = false;  // one line about the file, at most

void saveSettings();

void applyWindowKey(int key) {
    if (!desktopWindowOpen()) return;
    if (key == WINDOW_KEY_FULL_SCREEN) {
        desktopChangeWindow(desktopWindowScale(), !desktopFullScreen());
    } else {
        // A chosen scale is a window's: it leaves full screen.
        chosenScale = key - WINDOW_KEY_SCALE_1 + 1;
        if (chosenScale != desktopWindowScale() || desktopFullScreen())
            desktopChangeWindow(chosenScale, false);
    }
    saveSettings();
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

void complainAboutSettings(const char* what) {
    if (settingsComplained) return;
    settingsComplained = true;
    std::printf("Settings file %s %s\n", settingsPath().c_str(), what);
    std::fflush(stdout);
}

void readSettings() {
    settingsPath() = settingsFilePath();
    switch (readSettingsFile(settingsPath(), &settings)) {
    case SETTINGS_DAMAGED: complainAboutSettings("is damaged: defaults where it is"); break;
    case SETTINGS_UNREADABLE: complainAboutSettings("cannot be read: defaults"); break;
    case SETTINGS_READ:
    case SETTINGS_ABSENT: break;
    }
    chosenScale = settings.scale;
    chosenSwap = swapOnCommandLine >= 0 ? swapOnCommandLine : settings.swapButton;
}

// Written when something kept has changed since the last write.
void saveSettings() {
    SavedSettings now = settings;
    now.scale = chosenScale;
    if (settingsApplied) {
        now.language = game.language;
        now.difficulty = game.difficulty;
        now.volume = game.volume;
    }
    now.fullScreen = desktopKeptFullScreen();
    now.swapButton = chosenSwap;
    if (now == settings) return;
    settings = now;
    if (!settingsPath().empty() && !writeSettingsFile(settingsPath(), settings))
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
    bool key = event->type == SDL_KEYDOWN || event->type == SDL_KEYUP;
    if (key && loopReplayKey(event->key.keysym.sym, event->type == SDL_KEYDOWN, SDL_GetTicks()))
        return 0;
    keys.take(*event, now());
    return 1;
}

void desktopSetTrace(bool on) { tracing = on; }

void desktopChooseSwapButton(int swap) { swapOnCommandLine = swap; }

void desktopApplySettings() {
    game.setLanguage(settings.language);
    game.setDifficulty(settings.difficulty);
    game.setVolume(settings.volume);
    settingsApplied = true;
}

void desktopUseClock(uint32_t (*clock)()) { testClock = clock; }

bool desktopQuitAsked() { return quitAsked != 0; }

void platformStartup() {
    silenceAlsa();
    readSettings();
    desktopAskCompatLayer();
    keys.usePad(desktopPadNumbering(), static_cast<SwapButton>(chosenSwap));
    // The window's class names the game, as the menu entry's StartupWMClass does.
    setenv("SDL_VIDEO_X11_WMCLASS", WINDOW_CLASS, 0);
}

void platformReadPass(PassInput* input) {
    // Pumped here, the keys are as of now, however long the last pass idled.
    SDL_PumpEvents();
    for (int key; (key = keys.takeWindowKey()) != WINDOW_KEY_NONE;) applyWindowKey(key);
    uint32_t at = now();
    desktopReadPad(&keys, at);
    if (keys.quitHeld(at)) quitAsked = 1;  // as a closed window
    input->ticks = at;
    input->calendar = static_cast<int64_t>(std::time(nullptr));
    input->word = keys.word(at);
    input->quit = quitAsked != 0;
    input->pause = keys.wantsPause();
}

bool platformTracing() { return tracing; }

int platformAudioBuffer(int) { return desktopAudioFrames(); }

SDL_Surface* platformSetVideoMode(int width, int height, int bpp, uint32_t flags) {
    // SDL has turned SIGINT and SIGTERM into quit requests, which now end
    // the game as Quit does.
    SDL_SetEventFilter(filterEvent);
    // The timer subsystem's thread wakes every millisecond for timers the
    // game never sets; SDL_GetTicks and SDL_Delay work without it.
    if (SDL_WasInit(SDL_INIT_TIMER)) SDL_QuitSubSystem(SDL_INIT_TIMER);
    SDL_WM_SetCaption("Pelmora", "Pelmora");
    SDL_Surface* canvas = desktopOpenWindow(width, height, bpp, flags, chosenScale,
                                            settings.fullScreen || (flags & SDL_FULLSCREEN) != 0);
    if (canvas) desktopWatchX11(windowGone, displayLost);
    return canvas;
}

void platformPresent(SDL_Surface* screen) { desktopShow(loopShownFrame(screen)); }

void platformIdle(uint32_t msUntilDue) {
    if (testClock) return;
    // Sleeps until a millisecond before the next step is due, then naps
    // briefly, so that the step starts well within a millisecond of its time.
    if (msUntilDue >= 2) {
        SDL_Delay(msUntilDue - 1);
    } else if (msUntilDue == 1) {
        const timespec nap = {0, NAP_NS};
        nanosleep(&nap, nullptr);
    }
}

void platformNoteLogicFrame() {
    keys.logicFrameDone();
    saveSettings();
}
void platformNoteAcceptedPress(int button, uint32_t at) { keys.pressAccepted(button, at); }
