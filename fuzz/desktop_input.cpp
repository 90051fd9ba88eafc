// The desktop's input layer under a sequence of made-up key, pad, focus and
// quit events on a clock of the input's own, with the passes of the main
// loop and its logic frames in between. Each event goes through the layer's
// event filter, as SDL hands it over, and through a DesktopInput of this
// input's own, whose words are checked:
//  - no tap is lost: a direction or volume press shows in every word until
//    a logic frame has followed a word that showed it; a press of any other
//    button shows until the gate accepts it or a logic frame with the gate
//    open all along passes it by;
//  - no key sticks: a direction or volume bit that nothing holds, whose
//    press a logic frame has seen, is not in the word; any other button
//    shows only while one of its presses is owed, however long it is held;
//  - a quit never reaches the buttons, and from then on the game is asked
//    to Quit;
//  - a running game is asked to pause from a loss of focus until focus
//    comes back, and only then.
// The game's gate is played by records of their own: a button shown in the
// last word is accepted when 200 ms have passed since the last acceptance,
// as the game's gatedPress does.
//
// The model does not map the pad: while any contact is away from rest the
// pad may hold any bit, and a press it made may wait for a logic frame, so
// a key is not taken as stuck from the pad's first move until a logic frame
// has followed a word read with the pad at rest.
//
// The pad's buttons press the once-a-press buttons too, so their counts
// are not followed after a pad button moves.
//
// Input: records of 4 bytes: what, two of argument, milliseconds that pass.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <tuple>

#include <SDL/SDL.h>

#include "core/game.h"
#include "cpu_limit.h"
#include "loop/loop_driver.h"
#include "loop/pass_seam.h"
#include "input/buttons.h"
#include "platform/desktop/desktop.h"
#include "platform/desktop/desktop_window_icon.h"
#include "platform/keys/desktop_input.h"
#include "platform/platform.h"

namespace {

uint32_t clock = 0;
uint32_t testClock() { return clock; }

const int WORD_BITS = 18;
static_assert(WORD_BITS == BUTTON_WORD_BITS, "a button of the table is missing here");
const uint8_t MAX_OWED = 4;  // presses of one button the layer keeps

// The buttons that act once a press, with the game's index for each.
struct OnceButton {
    int bit;
    Button button;
};
const OnceButton ONCE_BUTTONS[] = {
    {BIT_START, BTN_START}, {BIT_SELECT, BTN_SELECT}, {BIT_L, BTN_L}, {BIT_R, BTN_R},
    {BIT_A, BTN_A},         {BIT_B, BTN_B},           {BIT_X, BTN_X}, {BIT_Y, BTN_Y},
};
bool isOnce(int bitNumber) {
    for (const OnceButton& once : ONCE_BUTTONS)
        if (once.bit == bitNumber) return true;
    return false;
}

// Keys worth pressing: every mapped one, the window's, and a few that do nothing.
const SDLKey KEYS[] = {
    SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_KP8, SDLK_KP2, SDLK_KP4, SDLK_KP6,
    SDLK_KP7, SDLK_KP9, SDLK_KP1, SDLK_KP3, SDLK_b, SDLK_SPACE, SDLK_a, SDLK_x, SDLK_y,
    SDLK_l, SDLK_PAGEUP, SDLK_r, SDLK_PAGEDOWN, SDLK_RETURN, SDLK_KP_ENTER, SDLK_ESCAPE,
    SDLK_BACKSPACE, SDLK_PLUS, SDLK_EQUALS, SDLK_KP_PLUS, SDLK_MINUS, SDLK_KP_MINUS,
    SDLK_F1, SDLK_F2, SDLK_F3, SDLK_F4, SDLK_F11, SDLK_q, SDLK_TAB, SDLK_LSHIFT, SDLK_UNKNOWN,
};
const int KEY_CHOICES = sizeof KEYS / sizeof KEYS[0];

[[noreturn]] void broken(const char* what, int bitNumber, int step) {
    std::fprintf(stderr, "invariant broken at record %d, tick %u, bit %d: %s\n", step, clock,
                 bitNumber, what);
    std::abort();
}

struct Model {
    std::set<int> keysDown;                 // keys pressed and not let go, as sent
    std::set<std::tuple<int, int, int>> pad;  // (kind, pad, index) away from rest
    bool unseen[WORD_BITS] = {};            // pressed; no logic frame has seen it yet
    bool shown[WORD_BITS] = {};             // in a word since that press
    bool padDirty = false;       // the pad may hold or have pressed anything
    bool padWordAtRest = false;  // a word was read with the pad at rest since
    uint8_t owed[WORD_BITS] = {};  // once-a-press buttons: presses not yet acted on
    bool padPressed = false;       // a pad button moved: owed counts unknown
    uint32_t lastWord = 0, wordAt = 0;
    uint32_t frameWord = 0;     // the word read since the last logic frame, if any
    uint32_t lastAccepted = 0;  // the gate's stamp, from 0 as the game's
    bool acceptedInFrame = false;
    bool focusLost = false;

    bool padResting() const { return pad.empty(); }
    bool keyHolds(int bitNumber) const {
        for (int key : keysDown)
            if (keyBit(static_cast<SDLKey>(key)) == bitNumber) return true;
        return false;
    }
};

void padContact(Model& model, int kind, int which, int index, bool away) {
    auto contact = std::make_tuple(kind, which, index);
    if (away) {
        model.pad.insert(contact);
        model.padDirty = true;
        model.padWordAtRest = false;
    } else {
        model.pad.erase(contact);
    }
}

SDL_Event keyEvent(bool down, int key) {
    SDL_Event event = {};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = static_cast<SDLKey>(key);
    return event;
}

}  // namespace

// What the desktop layer needs of the game and its build.
const unsigned char WINDOW_ICON_PNG[] = {0};
const int WINDOW_ICON_BYTES = 0;
void Game::quitGame() {}
void Game::setVolume(int level) { volume = level; }
ScreenCache screenCache;  // the title's wallpaper under the desktop's records table
// The game's own steps, which only a replay or a kept game's start takes.
[[noreturn]] void notHere(const char* what) {
    std::fprintf(stderr, "%s is not reached here\n", what);
    std::abort();
}
void Game::setMode(int32_t) { notHere("setMode"); }
void Game::showEndlessMenu() { notHere("showEndlessMenu"); }
void Game::comboEnd() { notHere("comboEnd"); }
// The loop room's answers, which only the game's own steps ask.
uint32_t platformTicks() { return clock; }
int platformOpenButtons() { notHere("platformOpenButtons"); }
void platformReadButtons(int, uint32_t*) { notHere("platformReadButtons"); }
// No replay plays here, and nothing is shown over the frames.
bool loopReplayKey(int, bool, uint32_t) { return false; }
SDL_Surface* loopShownFrame(SDL_Surface* drawn) { return drawn; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    desktopUseClock(testClock);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const CpuLimit limit;
    DesktopInput input;
    Model model;
    if (size >= 4) clock = data[0] | (data[1] << 8) | (data[2] << 16) | (uint32_t(data[3]) << 24);
    int step = 0;
    for (size_t at = 4; at + 4 <= size; at += 4, ++step) {
        uint8_t what = data[at] % 13, a = data[at + 1], b = data[at + 2];
        clock += data[at + 3];
        SDL_Event event = {};
        bool isEvent = true;
        switch (what) {
        case 0:
        case 1: {
            // Mostly keys of the list; now and then any number, the table's end and past it.
            int key = (b & 0x80) ? a | ((b & 1) << 8) : KEYS[a % KEY_CHOICES];
            bool down = what == 0;
            event = keyEvent(down, key);
            if (key < 0 || key >= SDLK_LAST) break;
            int bitNumber = keyBit(static_cast<SDLKey>(key));
            // The pad's hat and stick hold directions only, so they hide no
            // press of a once-a-press button.
            bool fresh = down && bitNumber >= 0 && !model.keysDown.count(key) &&
                         !model.keyHolds(bitNumber) &&
                         (model.padResting() || isOnce(bitNumber));
            if (down)
                model.keysDown.insert(key);
            else
                model.keysDown.erase(key);
            if (fresh && isOnce(bitNumber)) {
                if (model.owed[bitNumber] < MAX_OWED) ++model.owed[bitNumber];
            } else if (fresh) {
                model.unseen[bitNumber] = true, model.shown[bitNumber] = false;
            }
            break;
        }
        case 2:
        case 3:
            event.type = what == 2 ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
            event.jbutton.which = b & 1;
            event.jbutton.button = a % 12;
            padContact(model, 0, event.jbutton.which, event.jbutton.button, what == 2);
            model.padPressed = true;
            break;
        case 4:
            event.type = SDL_JOYHATMOTION;
            event.jhat.which = (b >> 1) & 1;
            event.jhat.hat = b & 1;
            event.jhat.value = a & 15;
            padContact(model, 1, event.jhat.which, event.jhat.hat, event.jhat.value != 0);
            break;
        case 5:
            event.type = SDL_JOYAXISMOTION;
            event.jaxis.which = (b >> 2) & 1;
            event.jaxis.axis = b & 3;
            event.jaxis.value = static_cast<Sint16>((a << 8) | a);
            padContact(model, 2, event.jaxis.which, event.jaxis.axis, event.jaxis.value != 0);
            break;
        case 6:
            // Focus or activity, gained or lost, in any combination.
            event.type = SDL_ACTIVEEVENT;
            event.active.gain = a & 1;
            event.active.state = b & 7;
            // Keys let go in another window send no key-up: the layer lets
            // them all go at a loss, and so does the model.
            if (!event.active.gain && (event.active.state & (SDL_APPINPUTFOCUS | SDL_APPACTIVE)))
                model.keysDown.clear(), model.focusLost = true;
            if (event.active.gain && (event.active.state & SDL_APPINPUTFOCUS))
                model.focusLost = false;
            break;
        case 7:
            event.type = SDL_QUIT;
            break;
        default:
            isEvent = false;
            break;
        }
        if (isEvent) {
            int kept = desktopFilterEvent(&event);
            if (event.type == SDL_QUIT) {
                if (kept) broken("a quit stayed in the queue", -1, step);
                if (!desktopQuitAsked()) broken("a quit did not ask the game to Quit", -1, step);
                continue;
            }
            input.take(event, clock);
            continue;
        }
        switch (what) {
        case 8: {
            // A pass of the main loop reads the word.
            uint32_t word = input.word(clock);
            if (model.padResting() && model.padDirty) model.padWordAtRest = true;
            if (word >> WORD_BITS) broken("a bit beyond the button word", -1, step);
            model.lastWord = model.frameWord = word, model.wordAt = clock;
            for (int n = 0; n < WORD_BITS; ++n) {
                bool on = (word >> n) & 1u;
                if (isOnce(n)) {
                    if (model.padPressed) continue;
                    if (model.owed[n] && !on) broken("a tap is lost", n, step);
                    if (on && !model.owed[n]) broken("a key acts again while held", n, step);
                    continue;
                }
                if (model.unseen[n] && !on) broken("a tap is lost", n, step);
                if (model.unseen[n]) model.shown[n] = true;
                bool holder = model.keyHolds(n) || model.padDirty;
                if (on && !holder && !model.unseen[n]) broken("a key sticks after its release", n, step);
            }
            break;
        }
        case 9:
            // A logic frame ran on the last word read; events may have come
            // in between, as the game's own poll pumps them.
            input.logicFrameDone();
            // The gate open all frame and nothing accepted: the presses shown
            // had their turn.
            if (!model.acceptedInFrame && model.wordAt - model.lastAccepted >= GATE_MS)
                for (const OnceButton& once : ONCE_BUTTONS)
                    if (((model.frameWord >> once.bit) & 1u) && model.owed[once.bit])
                        --model.owed[once.bit];
            model.acceptedInFrame = false;
            model.frameWord = 0;
            for (int n = 0; n < WORD_BITS; ++n)
                if (model.shown[n]) model.unseen[n] = false, model.shown[n] = false;
            if (model.padWordAtRest) model.padDirty = model.padWordAtRest = false;
            break;
        case 10: {
            int key = input.takeWindowKey();
            if (key < WINDOW_KEY_NONE || key > WINDOW_KEY_FULL_SCREEN)
                broken("a window key out of range", -1, step);
            break;
        }
        case 11: {
            // The game asks a button through its gate.
            const OnceButton& once = ONCE_BUTTONS[a % 8];
            if (!((model.lastWord >> once.bit) & 1u) || clock - model.lastAccepted < GATE_MS) break;
            input.pressAccepted(once.button, clock);
            model.lastAccepted = clock, model.acceptedInFrame = true;
            if (model.owed[once.bit]) --model.owed[once.bit];
            break;
        }
        default:
            if (input.wantsPause() != model.focusLost)
                broken("a pause asked for otherwise than focus went", -1, step);
            break;
        }
    }
    return 0;
}
