#include "platform/keys/desktop_input.h"

#include <cstring>

#include "input/buttons.h"
#include "platform/keys/desktop_keys.h"

namespace {

const SDLKey SCALE_KEYS[] = {SDLK_F1, SDLK_F2, SDLK_F3, SDLK_F4};  // 1x to 4x
const SDLKey FULL_SCREEN_KEY = SDLK_F11;

const int PAD = 0;  // only joystick 0 is read
const int16_t AXIS_DEAD_ZONE = 16000;

const uint32_t DIRECTIONS = buttonBitsOf(BUTTON_DIRECTION);
const uint32_t VOLUME = buttonBitsOf(BUTTON_HELD);
const uint32_t ONCE = buttonBitsOf(BUTTON_PRESSED);
const uint8_t MAX_WAITING = 4;  // presses of one button kept while the gate is closed

// The word's bit of a one-contact button, or -1 for a pair of contacts.
int bitOfButton(int button) {
    for (const ButtonRow& row : BUTTON_ROWS)
        if (row.button == button) return row.bit;
    return -1;
}

uint32_t hatBits(Uint8 hat) {
    uint32_t word = 0;
    if (hat & SDL_HAT_UP) word |= 1u << BIT_UP;
    if (hat & SDL_HAT_DOWN) word |= 1u << BIT_DOWN;
    if (hat & SDL_HAT_LEFT) word |= 1u << BIT_LEFT;
    if (hat & SDL_HAT_RIGHT) word |= 1u << BIT_RIGHT;
    return word;
}

uint32_t axisBits(int16_t x, int16_t y) {
    uint32_t word = 0;
    if (x < -AXIS_DEAD_ZONE) word |= 1u << BIT_LEFT;
    if (x > AXIS_DEAD_ZONE) word |= 1u << BIT_RIGHT;
    if (y < -AXIS_DEAD_ZONE) word |= 1u << BIT_UP;
    if (y > AXIS_DEAD_ZONE) word |= 1u << BIT_DOWN;
    return word;
}

int windowKeyOf(SDLKey key) {
    for (int i = 0; i < 4; ++i)
        if (key == SCALE_KEYS[i]) return WINDOW_KEY_SCALE_1 + i;
    return key == FULL_SCREEN_KEY ? WINDOW_KEY_FULL_SCREEN : WINDOW_KEY_NONE;
}

}  // namespace

int keyBit(SDLKey key) {
    for (int row = 0; row < KEY_ROW_COUNT; ++row)
        for (const KeyBit* k = KEY_ROWS[row].keys; k->key != SDLK_UNKNOWN; ++k)
            if (k->key == key) return k->bit;
    return -1;
}

void DesktopInput::take(const SDL_Event& event, uint32_t now) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        SDLKey key = event.key.keysym.sym;
        if (key < 0 || key >= KEY_COUNT) break;
        bool down = event.type == SDL_KEYDOWN;
        int windowKey = windowKeyOf(key);
        if (down && !keyDown[key] && windowKey != WINDOW_KEY_NONE &&
            windowKeyCount < WINDOW_QUEUE)
            windowKeys[windowKeyCount++] = windowKey;
        keyDown[key] = down;
        break;
    }
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        if (event.jbutton.which == PAD && event.jbutton.button < PAD_BUTTONS)
            padButtonDown[event.jbutton.button] = event.type == SDL_JOYBUTTONDOWN;
        break;
    case SDL_JOYHATMOTION:
        if (event.jhat.which == PAD && event.jhat.hat == 0) hatWord = hatBits(event.jhat.value);
        break;
    case SDL_JOYAXISMOTION:
        if (event.jaxis.which != PAD) break;
        if (event.jaxis.axis == 0) axisX = event.jaxis.value;
        if (event.jaxis.axis == 1) axisY = event.jaxis.value;
        break;
    case SDL_ACTIVEEVENT:
        if (!(event.active.state & (SDL_APPINPUTFOCUS | SDL_APPACTIVE))) break;
        if (event.active.gain) {
            if (event.active.state & SDL_APPINPUTFOCUS) focusLost = false;
        } else {
            focusLost = true;
            // Keys let go elsewhere send no key-up here.
            releaseKeyboard(now);
        }
        break;
    default:
        break;
    }
    update(now);
}

void DesktopInput::releaseKeyboard(uint32_t now) {
    std::memset(keyDown, 0, sizeof keyDown);
    update(now);
}

bool DesktopInput::padDown(PadButton button) const {
    int number = padButtonNumber(numbering, padButtonFor(button, swap));
    return number >= 0 && number < PAD_BUTTONS && padButtonDown[number];
}

uint32_t DesktopInput::padBits() const {
    uint32_t word = hatWord | axisBits(axisX, axisY);
    if (numbering == PAD_GAME_CONTROLLER) {
        const int directions[] = {BIT_UP, BIT_DOWN, BIT_LEFT, BIT_RIGHT};
        for (int i = 0; i < 4; ++i)
            if (padButtonDown[DPAD_BUTTONS[i]]) word |= 1u << directions[i];
    }
    for (int row = 0; row < KEY_ROW_COUNT; ++row)
        if (padDown(KEY_ROWS[row].padButton)) word |= 1u << KEY_ROWS[row].keys[0].bit;
    return word;
}

void DesktopInput::update(uint32_t now) {
    uint32_t fresh = padBits();
    for (int row = 0; row < KEY_ROW_COUNT; ++row)
        for (const KeyBit* k = KEY_ROWS[row].keys; k->key != SDLK_UNKNOWN; ++k)
            if (keyDown[k->key]) fresh |= 1u << k->bit;
    bool chord = padDown(PAD_START) && padDown(PAD_BACK);
    if (chord && !quitChord) quitChordAt = now;
    quitChord = chord;
    uint32_t pressed = fresh & ~held;
    for (int bit = 0; bit < WORD_BITS; ++bit) {
        uint32_t mask = 1u << bit;
        if (!(pressed & mask)) continue;
        pressedAt[bit] = now;
        if ((ONCE & mask) && waiting[bit] < MAX_WAITING) ++waiting[bit];
    }
    pending |= pressed & ~ONCE;
    pendingShown &= ~pressed;  // a new press waits for a frame of its own
    held = fresh;
}

uint32_t DesktopInput::word(uint32_t now) {
    uint32_t shown = pending | (held & VOLUME);
    waitingShown = 0;
    for (int bit = 0; bit < WORD_BITS; ++bit) {
        uint32_t mask = 1u << bit;
        if ((held & DIRECTIONS & mask) && now - pressedAt[bit] >= REPEAT_DELAY_MS) shown |= mask;
        if (waiting[bit] > 0) waitingShown |= mask;
    }
    pendingShown = pending;
    wordAt = now;
    return shown | waitingShown;
}

void DesktopInput::logicFrameDone() {
    pending &= ~pendingShown;
    pendingShown = 0;
    // With the gate open all frame long and nothing accepted, the game did not
    // ask for the buttons shown: their presses have had their turn.
    if (!acceptedInFrame && wordAt - lastAccepted >= GATE_MS)
        for (int bit = 0; bit < WORD_BITS; ++bit)
            if ((waitingShown & (1u << bit)) && waiting[bit] > 0) --waiting[bit];
    waitingShown = 0;
    acceptedInFrame = false;
}

void DesktopInput::pressAccepted(int button, uint32_t at) {
    lastAccepted = at;
    acceptedInFrame = true;
    int bit = bitOfButton(button);
    if (bit >= 0 && waiting[bit] > 0) --waiting[bit];
}

int DesktopInput::takeWindowKey() {
    if (windowKeyCount == 0) return WINDOW_KEY_NONE;
    int key = windowKeys[0];
    --windowKeyCount;
    for (int i = 0; i < windowKeyCount; ++i) windowKeys[i] = windowKeys[i + 1];
    return key;
}

void DesktopInput::usePad(PadNumbering padNumbering, SwapButton swapButton) {
    numbering = padNumbering;
    swap = swapButton;
}

bool DesktopInput::quitHeld(uint32_t now) const {
    return quitChord && now - quitChordAt >= QUIT_HOLD_MS;
}
