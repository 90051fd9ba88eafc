// Every key, pad contact and finger is noted with the page's time as it
// comes and handed to the first pass whose tick has reached it, through the
// desktop's key logic (desktop_input.cpp): the keys and their rules are the
// desktop's, and a hidden tab is the desktop's lost focus. While a replay
// plays, nothing plays but the replay's own keys.
#include "platform/web/web_input.h"

#include <cstring>

#include <emscripten.h>
#include <SDL/SDL.h>

#include "keep/keep.h"
#include "loop/loop_driver.h"
#include "loop/pass_input.h"
#include "platform/keys/desktop_input.h"
#include "platform/web/web_keys.h"
#include "platform/web/web_pad.h"

namespace {

// An input as it came: an SDL event for the key logic, or a finger.
struct Came {
    uint32_t at;
    bool finger;
    SDL_Event event;
    TouchPoint point;
};
// Plain arrays: the Game's construction asks here during static
// initialisation, perhaps before this file's own dynamic initialisers.
const int MOST_WAITING = 256;
Came waiting[MOST_WAITING];
int waitingCount = 0;

DesktopInput keys;
WebPad pad;
bool fingerSeen = false;  // a screen that has been touched takes touches
bool pointerAsked = false;
bool coarsePointer = false;
bool shownAgain = false;  // focus to give back at the next logic frame
double startMs = 0;

void came(const Came& input) {
    if (keepReplaying()) return;
    // A page that ran no pass for so long loses its oldest moves first.
    if (waitingCount == MOST_WAITING) {
        int drop = 0;
        while (drop < waitingCount && !(waiting[drop].finger &&
                                        waiting[drop].point.phase == TOUCH_MOVE))
            ++drop;
        if (drop == waitingCount) return;
        std::memmove(&waiting[drop], &waiting[drop + 1],
                     sizeof(Came) * static_cast<std::size_t>(waitingCount - drop - 1));
        --waitingCount;
    }
    waiting[waitingCount++] = input;
}

void cameEvent(const SDL_Event& event) {
    Came input = {};
    input.at = webNow();
    input.event = event;
    came(input);
}

SDL_Event focusEvent(bool gained) {
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    event.type = SDL_ACTIVEEVENT;
    event.active.gain = gained ? 1 : 0;
    event.active.state = SDL_APPINPUTFOCUS | SDL_APPACTIVE;
    return event;
}

int16_t pixel(int value) {
    return static_cast<int16_t>(value < INT16_MIN ? INT16_MIN : value > INT16_MAX ? INT16_MAX
                                                                                  : value);
}

// A phone or a tablet says so from the start: its main pointer is a finger.
// Any other screen takes touches from its first one.
bool takesTouches() {
    if (!pointerAsked) {
        pointerAsked = true;
        coarsePointer = EM_ASM_INT({
            return typeof matchMedia === "function" && matchMedia("(pointer: coarse)").matches
                       ? 1 : 0;
        }) != 0;
    }
    return fingerSeen || coarsePointer;
}

}  // namespace

uint32_t webNow() {
    if (startMs == 0) startMs = emscripten_get_now();
    return static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now() - startMs));
}

void webReadInputs(PassInput* input) {
    int taken = 0;
    PassTouches& touches = input->touches;
    for (uint32_t tick; taken < waitingCount && loopInputDue(waiting[taken].at, &tick); ++taken) {
        const Came& one = waiting[taken];
        if (!one.finger) {
            keys.take(one.event, tick);
            continue;
        }
        if (touches.count == PASS_TOUCHES) break;  // the rest at the next pass
        fingerSeen = true;
        touches.points[touches.count++] = one.point;
    }
    waitingCount -= taken;
    std::memmove(waiting, waiting + taken, sizeof(Came) * static_cast<std::size_t>(waitingCount));
    // The page has no window to scale: it fits the canvas itself.
    while (keys.takeWindowKey() != WINDOW_KEY_NONE) {
    }
    input->word = keys.word(input->ticks);
    input->pause = keys.wantsPause();
    input->touchScreen = takesTouches();
}

void webLogicFrameDone() {
    keys.logicFrameDone();
    if (!shownAgain) return;
    shownAgain = false;
    keys.take(focusEvent(true), loopSteppedTick());
}

void webPressAccepted(int button, uint32_t at) { keys.pressAccepted(button, at); }

extern "C" {

// 1 when the game uses the key, so that the page keeps it from scrolling or
// going back, also while its press waits for the game.
EMSCRIPTEN_KEEPALIVE int webKeyKnown(const char* key, const char* code) {
    SDLKey sym = webKeySym(key, code);
    return sym != SDLK_UNKNOWN && keyBit(sym) >= 0 ? 1 : 0;
}

// A key went down or up; answers 1 when the game uses it.
EMSCRIPTEN_KEEPALIVE int webKey(const char* key, const char* code, int down) {
    SDLKey sym = webKeySym(key, code);
    if (sym == SDLK_UNKNOWN || keyBit(sym) < 0) return 0;
    if (loopReplayKey(sym, down != 0, webNow())) return 1;
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = sym;
    cameEvent(event);
    return 1;
}

// A pad's button or left-stick axis changed (the page polls the Gamepad
// API); it goes in as the desktop's joystick 0 does.
EMSCRIPTEN_KEEPALIVE void webPadButton(int index, int down, int standard) {
    SDL_Event event;
    if (pad.button(index, down != 0, standard != 0, &event)) cameEvent(event);
}

EMSCRIPTEN_KEEPALIVE void webPadAxis(int index, double value) {
    SDL_Event event;
    if (pad.axis(index, value, &event)) cameEvent(event);
}

// One point of a touch, in the game's pixels: phase 1 down, 2 moved, 3 up.
// What a touch means is the game's (input/touch.cpp).
EMSCRIPTEN_KEEPALIVE void pelmoraTouch(int phase, int x, int y) {
    if (phase < TOUCH_DOWN || phase > TOUCH_UP) return;
    Came input = {};
    input.at = webNow();
    input.finger = true;
    input.point = TouchPoint{pixel(x), pixel(y), static_cast<uint8_t>(phase)};
    came(input);
}

// The tab was hidden or shown again. Hidden, a running game pauses as when
// the desktop's window loses focus; the page runs no passes meanwhile, so
// the focus comes back only after the first logic frame that could take
// the pause, and the game's time goes on from where it stood.
EMSCRIPTEN_KEEPALIVE void webVisible(int visible) {
    if (visible) {
        shownAgain = true;
        loopAnchor(webNow());
        return;
    }
    shownAgain = false;
    cameEvent(focusEvent(false));
}

}  // extern "C"
