// The browser: the page (web/index.html) hands keys, pads and the tab's visibility
// in through the exported web* calls below; they go through the desktop's
// key logic (desktop_input.cpp), so the keys and their rules are the
// desktop's. SDL draws with its dummy driver into memory; each changed frame
// is copied to the page's canvas. Sound goes out through SDL's Web Audio
// driver, which the page starts at the first key, as browsers want.
#include "platform/web/web_keep.h"
#include "platform/web/web_keys.h"
#include "platform/web/web_pad.h"
#include "platform/web/web_replay.h"
#include "platform/web/web_settings.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include <emscripten.h>
#include <SDL/SDL.h>

#include "gfx/layout.h"
#include "keep/keep.h"
#include "keep/keep_show.h"
#include "platform/keys/desktop_input.h"
#include "platform/platform.h"

namespace {

DesktopInput input;
WebPad pad;
const int BUTTON_HANDLE = 0;

SDL_Surface* screen = nullptr;
// Plain arrays: the Game's construction uses them during static
// initialisation, perhaps before this file's own dynamic initialisers.
const int MAX_PIXELS = SCREEN_WIDTH * SCREEN_HEIGHT;
uint32_t rgba[MAX_PIXELS];       // the canvas's pixels, bytes R, G, B, A
uint32_t colours[1 << 16];       // every 16-bit pixel as RGBA, as SDL_GetRGB reads it
bool coloursReady = false;
Uint16 shown[MAX_PIXELS];        // the frame last copied to the canvas
bool shownValid = false;

bool shownAgain = false;  // focus to give back at the next logic frame
bool calendarFixed = false;
long calendarSeconds = 0;

double startMs = 0;  // the page's clock at start-up; ticks count from there, as SDL's do

uint32_t now() {
    return static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now() - startMs));
}

void focus(bool gained) {
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    event.type = SDL_ACTIVEEVENT;
    event.active.gain = gained ? 1 : 0;
    event.active.state = SDL_APPINPUTFOCUS | SDL_APPACTIVE;
    input.take(event, now());
}

}  // namespace

extern "C" {

// 1 when the game uses the key, so that the page keeps it from scrolling or
// going back, also while its press waits for the game.
EMSCRIPTEN_KEEPALIVE int webKeyKnown(const char* key, const char* code) {
    SDLKey sym = webKeySym(key, code);
    return sym != SDLK_UNKNOWN && keyBit(sym) >= 0 ? 1 : 0;
}

// A key went down or up; answers 1 when the game uses it. While a replay
// plays, keys do not play: three of them steer the replay.
EMSCRIPTEN_KEEPALIVE int webKey(const char* key, const char* code, int down) {
    SDLKey sym = webKeySym(key, code);
    if (sym == SDLK_UNKNOWN || keyBit(sym) < 0) return 0;
    if (keepReplaying()) {
        webReplayKey(sym, down != 0);
        return 1;
    }
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = sym;
    input.take(event, now());
    return 1;
}

// A pad's button or left-stick axis changed (the page polls the Gamepad
// API); it goes in as the desktop's joystick 0 does.
EMSCRIPTEN_KEEPALIVE void webPadButton(int index, int down, int standard) {
    SDL_Event event;
    if (pad.button(index, down != 0, standard != 0, &event) && !keepReplaying())
        input.take(event, now());
}

EMSCRIPTEN_KEEPALIVE void webPadAxis(int index, double value) {
    SDL_Event event;
    if (pad.axis(index, value, &event) && !keepReplaying()) input.take(event, now());
}

// The tab was hidden or shown again. Hidden, a running game pauses as when
// the desktop's window loses focus. A hidden page runs no passes, so the
// focus comes back only after the first logic frame that could take the
// pause (platformNoteLogicFrame).
EMSCRIPTEN_KEEPALIVE void webVisible(int visible) {
    if (visible) {
        shownAgain = true;
        webReplayAnchor();
        return;
    }
    shownAgain = false;
    focus(false);
}

// ?time=SECONDS: the calendar stands at that second, so that a test deals
// what pelmora-sim deals after its `time`.
EMSCRIPTEN_KEEPALIVE void webFixCalendar(double seconds) {
    calendarFixed = true;
    calendarSeconds = static_cast<long>(seconds);
}

}  // extern "C"

void platformStartup() {
    startMs = emscripten_get_now();
    webReadSettings();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "webaudio", 1);
    // The page asks for its fixed calendar before anything is dealt.
    EM_ASM({
        if (Module["pelmoraStarting"]) Module["pelmoraStarting"]();
    });
}

// Every answer goes through keep.h, which records each game, or answers
// from the replay being played.
uint32_t platformTicks() { return keepTicks(now()); }

long platformCalendarSeconds() {
    return keepCalendar(calendarFixed ? calendarSeconds : static_cast<long>(std::time(nullptr)));
}

int platformOpenButtons() { return BUTTON_HANDLE; }

void platformReadButtons(int, uint32_t* word) {
    // The page has no window to scale: it fits the canvas itself.
    while (input.takeWindowKey() != WINDOW_KEY_NONE) {
    }
    *word = input.word(now());
    keepFilterButtons(word);
    keepButtons(word);
}

bool platformQuitRequested() { return keepQuit(false); }

bool platformPauseRequested() { return keepPause(input.takePauseRequest()); }

bool platformTracing() { return false; }

bool platformPlaySilently() {
    std::printf("No audio (%s): playing without sound\n", SDL_GetError());
    std::fflush(stdout);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return true;
}

SDL_Surface* platformSetVideoMode(int width, int height, int bpp, uint32_t flags) {
    screen = SDL_SetVideoMode(width, height, bpp, flags);
    if (!screen) return nullptr;
    coloursReady = false;
    shownValid = false;
    if (screen->format->BytesPerPixel == 2 && width * height <= MAX_PIXELS) {
        for (uint32_t pixel = 0; pixel < (1u << 16); ++pixel) {
            Uint8 r, g, b;
            SDL_GetRGB(pixel, screen->format, &r, &g, &b);
            colours[pixel] = r | (g << 8) | (b << 16) | 0xFF000000u;
        }
        coloursReady = true;
    }
    EM_ASM({ if (Module["pelmoraScreen"]) Module["pelmoraScreen"]($0, $1); }, width, height);
    return screen;
}

// A menu, a pause or a slowly rising well shows the same frame many times;
// the canvas already has it.
void platformPresent(SDL_Surface* drawn) {
    SDL_Flip(drawn);
    SDL_Surface* frame = keepDecorate(drawn);  // the records over a copy
    if (frame->format->BytesPerPixel != 2 || !coloursReady || frame->w * frame->h > MAX_PIXELS)
        return;
    const Uint8* pixels = static_cast<const Uint8*>(frame->pixels);
    bool same = shownValid;
    Uint16* kept = shown;
    uint32_t* out = rgba;
    for (int y = 0; y < frame->h; ++y) {
        const Uint16* row = reinterpret_cast<const Uint16*>(pixels + y * frame->pitch);
        if (same && std::memcmp(kept, row, frame->w * sizeof(Uint16)) == 0) {
            kept += frame->w;
            out += frame->w;
            continue;
        }
        same = false;
        std::memcpy(kept, row, frame->w * sizeof(Uint16));
        kept += frame->w;
        for (int x = 0; x < frame->w; ++x) *out++ = colours[row[x]];
    }
    if (same) return;
    shownValid = true;
    int at = static_cast<int>(reinterpret_cast<intptr_t>(rgba));
    EM_ASM({ Module["pelmoraShow"]($0, $1, $2); }, at, frame->w, frame->h);
}

void platformBeginPass() { keepBeginPass(); }

// The browser calls each pass at its display's pace.
void platformIdle(uint32_t) {}

// For the page's measure of the sound's delay, and its tests.
void platformNoteEffect(const char* name) {
    int at = static_cast<int>(reinterpret_cast<intptr_t>(name));
    EM_ASM({ if (Module["pelmoraEffect"]) Module["pelmoraEffect"](UTF8ToString($0)); }, at);
}

void platformNoteMusic(const char* path) {
    int at = static_cast<int>(reinterpret_cast<intptr_t>(path));
    EM_ASM({ Module["pelmoraMusic"] = UTF8ToString($0); }, at);
}

void platformNoteLogicFrame() {
    keepNoteLogicFrame();
    input.logicFrameDone();
    // A replay's settings are its own, never the player's.
    if (!webReplayState()) webKeepSettings();
    if (shownAgain) {
        shownAgain = false;
        focus(true);
    }
}
// The desktop's rule: a key acts once, however long it is held.
void platformNoteAcceptedPress(int button, uint32_t at) { input.pressAccepted(button, at); }
void platformNoteRiseTick() { keepNoteRiseTick(); }
void platformNoteMode(int mode) { keepNoteMode(mode); }

// The page pulls the mixer's chunks itself, a few at a time, so the
// console's small buffer keeps the delay short.
int platformAudioBuffer(int consoleFrames) { return consoleFrames; }
const char* platformRegisterDevice() { return "/dev/mem stand-in (ordinary memory)"; }

// The menu's Quit: the page says goodbye in place of a launcher. The exit
// after this ends no page, so the passes stop here.
void platformStartLauncher() {
    emscripten_cancel_main_loop();
    EM_ASM({ if (Module["pelmoraQuit"]) Module["pelmoraQuit"](); });
}

// No register block in a browser: ordinary memory stands in for it.
int platformOpenRegisters() { return 0; }

volatile void* platformMapRegisters(int, std::size_t length, uint32_t) {
    static std::vector<uint8_t> block;
    block.assign(length, 0);
    return block.data();
}
