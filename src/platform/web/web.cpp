// The browser: the page (web/index.html) hands keys, pads, fingers and the
// tab's visibility in (web_input.cpp); the loop room runs the passes that
// are due at each frame the browser draws (web_main.cpp). SDL draws with its
// dummy driver into memory; the last frame drawn is copied to the page's
// canvas. Sound goes out through SDL's Web Audio driver, which the page
// starts at the first key, as browsers want.
#include "platform/web/web.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <emscripten.h>
#include <SDL/SDL.h>

#include "gfx/layout.h"
#include "keep/keep.h"
#include "loop/loop_driver.h"
#include "loop/pass_input.h"
#include "loop/pass_seam.h"
#include "platform/platform.h"
#include "platform/web/web_input.h"
#include "platform/web/web_settings.h"

namespace {

SDL_Surface* screen = nullptr;
// Plain arrays: the Game's construction uses them during static
// initialisation, perhaps before this file's own dynamic initialisers.
const int MAX_PIXELS = SCREEN_WIDTH * SCREEN_HEIGHT;
uint32_t rgba[MAX_PIXELS];       // the canvas's pixels, bytes R, G, B, A
uint32_t colours[1 << 16];       // every 16-bit pixel as RGBA, as SDL_GetRGB reads it
bool coloursReady = false;
Uint16 shown[MAX_PIXELS];        // the frame last copied to the canvas
bool shownValid = false;
bool drawn = false;              // a frame drawn, or its additions changed, since the last shown

bool calendarFixed = false;
long calendarSeconds = 0;

}  // namespace

extern "C" {

// ?time=SECONDS: the calendar stands at that second, so that a test deals
// what pelmora-sim deals after its `time`.
EMSCRIPTEN_KEEPALIVE void webFixCalendar(double seconds) {
    calendarFixed = true;
    calendarSeconds = static_cast<long>(seconds);
}

}  // extern "C"

void webFrameChanged() { drawn = true; }

// A menu, a pause or a slowly rising well shows the same frame many times;
// the canvas already has it.
void webShowFrame() {
    if (!drawn || !screen) return;
    drawn = false;
    SDL_Surface* frame = loopShownFrame(screen);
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

void platformStartup() {
    webNow();  // ticks count from here, as SDL's do
    webReadSettings();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "webaudio", 1);
    // The page asks for its fixed calendar before anything is dealt.
    EM_ASM({
        if (Module["pelmoraStarting"]) Module["pelmoraStarting"]();
    });
}

// The clock is the loop's own, stepped a pass at a time at the game's pace
// whatever the display's.
void platformReadPass(PassInput* input) {
    input->ticks = loopSteppedTick();
    input->calendar = calendarFixed ? calendarSeconds : static_cast<long>(std::time(nullptr));
    webReadInputs(input);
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

void platformPresent(SDL_Surface* frame) {
    SDL_Flip(frame);
    drawn = true;
}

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
    webLogicFrameDone();
    // A replay's settings are its own, never the player's.
    if (!keepReplaying()) webSaveSettings();
}

// The desktop's rule: a key acts once, however long it is held.
void platformNoteAcceptedPress(int button, uint32_t at) { webPressAccepted(button, at); }

// The menu's Quit: the page says goodbye in place of a launcher. The exit
// after this ends no page, so the passes stop here.
void platformStartLauncher() {
    emscripten_cancel_main_loop();
    EM_ASM({ if (Module["pelmoraQuit"]) Module["pelmoraQuit"](); });
}
