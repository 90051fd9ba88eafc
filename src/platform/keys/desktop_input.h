// The desktop's keyboard and pad turned into the console's button word.
// Nothing here talks to SDL: events and times go in, the word comes out, so
// the tests drive it with made-up events on a clock of their own.
//
// A key-down always reaches at least one logic frame, however short the
// press. A direction acts once at once; held past REPEAT_DELAY_MS it is
// shown on every frame, as the console's pad is. The volume buttons are
// shown while held, and the game's 200 ms gate paces them. Every other
// button acts once per press however long it is held: a desktop key is often
// held past the gate, which would accept it again. Its press is shown until
// the game accepts it, or until a frame with the gate open has passed it by,
// so a press made while the gate is closed acts when the gate opens.
//
// The pad's START and SELECT held together for QUIT_HOLD_MS ask the game to
// end, as a handheld's firmware expects of its games.
#ifndef PELMORA_DESKTOP_INPUT_H
#define PELMORA_DESKTOP_INPUT_H

#include <cstdint>

#include <SDL/SDL_events.h>

#include "input/buttons.h"
#include "platform/keys/desktop_keys.h"

const uint32_t REPEAT_DELAY_MS = 170;
const uint32_t QUIT_HOLD_MS = 500;

// Keys that act on the window rather than the game.
enum WindowKey : int {
    WINDOW_KEY_NONE = 0,
    WINDOW_KEY_SCALE_1 = 1,  // up to WINDOW_KEY_SCALE_1 + 3 for 4x
    WINDOW_KEY_FULL_SCREEN = 5,
};

// The button bit a key presses, or -1.
int keyBit(SDLKey key);

class DesktopInput {
public:
    constexpr DesktopInput() = default;

    // One event, as it happened at `now` (ms).
    void take(const SDL_Event& event, uint32_t now);
    // The word for this pass of the main loop.
    uint32_t word(uint32_t now);
    // The last word answered was read by a logic frame.
    void logicFrameDone();
    // The game's gate accepted a press of `button` (a Button) at `at` ms.
    void pressAccepted(int button, uint32_t at);

    // True from a loss of focus until focus comes back: the host wants a
    // running game paused (the loop room lets a game take that once a loss).
    bool wantsPause() const { return focusLost; }
    // The oldest window key pressed and not yet taken, or WINDOW_KEY_NONE.
    int takeWindowKey();

    // How the pad's buttons are numbered, and which face button swaps
    // (at first: Linux's numbers, the south button).
    void usePad(PadNumbering numbering, SwapButton swap);
    // The pad's START and SELECT have been held together long enough.
    bool quitHeld(uint32_t now) const;

private:
    static const int KEY_COUNT = SDLK_LAST;
    static const int PAD_BUTTONS = 32;
    static const int WORD_BITS = BUTTON_WORD_BITS;
    static const int WINDOW_QUEUE = 8;

    void update(uint32_t now);
    void releaseKeyboard(uint32_t now);
    bool padDown(PadButton button) const;
    uint32_t padBits() const;

    // All zero, so a DesktopInput at namespace scope is ready before any
    // static construction runs.
    bool keyDown[KEY_COUNT] = {};
    bool padButtonDown[PAD_BUTTONS] = {};
    uint32_t hatWord = 0;
    int16_t axisX = 0, axisY = 0;
    PadNumbering numbering = PAD_LINUX;
    SwapButton swap = SWAP_SOUTH;
    bool quitChord = false;    // the pad's START and SELECT both held
    uint32_t quitChordAt = 0;  // since when

    uint32_t held = 0;          // bits held by any key or pad contact
    uint32_t pending = 0;       // pressed and not yet read by a logic frame
    uint32_t pendingShown = 0;  // pending bits in the last word answered
    uint32_t pressedAt[WORD_BITS] = {};

    // Once-a-press buttons: presses not yet acted on, per bit.
    uint8_t waiting[WORD_BITS] = {};
    uint32_t waitingShown = 0;  // bits of the last word answered that were waiting
    uint32_t wordAt = 0;        // when the last word was answered
    uint32_t lastAccepted = 0;  // the gate's own stamp, as the game's starts at 0
    bool acceptedInFrame = false;

    bool focusLost = false;
    int windowKeys[WINDOW_QUEUE] = {};
    int windowKeyCount = 0;
};

#endif
