// The button word and the 200 ms gate, driven by a sequence of words and
// clock steps. Each step asks one button, as the input handlers do.
//
// Input: 4 bytes of start tick, then steps of 5 bytes: the word's low 24
// bits, the milliseconds that pass (0-255), the button asked.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "input/buttons.h"
#include "cpu_limit.h"
#include "platform/platform.h"

namespace {

uint32_t clock = 0;
uint32_t word = 0;

[[noreturn]] void broken(const char* what, int step, uint32_t now) {
    std::fprintf(stderr, "invariant broken at step %d, tick %u: %s\n", step, now, what);
    std::abort();
}

uint32_t le(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint32_t(p[i]) << (8 * i);
    return v;
}

bool bit(uint32_t w, int n) { return (w >> n) & 1u; }

// The contacts that count for each direction, from the word itself.
bool directionHeld(Button button, uint32_t w) {
    switch (button) {
    case BTN_UP: return bit(w, BIT_UP) || bit(w, BIT_UPLEFT);
    case BTN_DOWN: return bit(w, BIT_DOWN) || bit(w, BIT_DOWNRIGHT);
    case BTN_LEFT: return bit(w, BIT_LEFT) || bit(w, BIT_DOWNLEFT);
    case BTN_RIGHT: return bit(w, BIT_RIGHT) || bit(w, BIT_UPRIGHT);
    default: return false;
    }
}

// The contacts of each state byte: one bit, or a pair. Written out, not
// taken from the button table, so that the decoder is checked against it.
struct Contacts {
    int first, second;
};
const Contacts CONTACTS[] = {
    {BIT_UP, -1}, {BIT_DOWN, -1}, {BIT_LEFT, -1}, {BIT_RIGHT, -1},
    {BIT_UPLEFT, -1}, {BIT_UPRIGHT, -1}, {BIT_DOWNLEFT, -1}, {BIT_DOWNRIGHT, -1},
    {BIT_UP, BIT_UPLEFT}, {BIT_LEFT, BIT_UPLEFT}, {BIT_UP, BIT_UPRIGHT},
    {BIT_RIGHT, BIT_UPRIGHT}, {BIT_DOWN, BIT_DOWNLEFT}, {BIT_LEFT, BIT_DOWNLEFT},
    {BIT_DOWN, BIT_DOWNRIGHT}, {BIT_RIGHT, BIT_DOWNRIGHT},
    {BIT_VOLUP, -1}, {BIT_VOLDOWN, -1}, {BIT_START, -1}, {BIT_SELECT, -1},
    {BIT_Y, -1}, {BIT_B, -1}, {BIT_X, -1}, {BIT_A, -1}, {BIT_L, -1}, {BIT_R, -1},
};
static_assert(sizeof CONTACTS / sizeof CONTACTS[0] == BUTTON_COUNT,
              "a button of the table is missing here");

bool held(Button button, uint32_t w) {
    const Contacts& c = CONTACTS[button];
    return bit(w, c.first) && (c.second < 0 || bit(w, c.second));
}

}  // namespace

// The platform, as far as the buttons reach it: a clock of the input's own.
uint32_t platformTicks() { return clock; }
int platformOpenButtons() { return 3; }
void platformReadButtons(int, uint32_t* out) { *out = word; }
bool platformTracing() { return false; }
void platformNoteAcceptedPress(int, uint32_t) {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const CpuLimit limit;
    if (size < 4) return 0;
    clock = le(data, 4);
    ButtonDevice buttons(TEST_MODE_GATED);
    bool accepted = false;  // a gated press so far
    uint32_t acceptedAt = 0;
    int step = 0;
    for (size_t at = 4; at + 5 <= size; at += 5, ++step) {
        word = le(data + at, 3);
        clock += data[at + 3];
        Button button = static_cast<Button>(data[at + 4] % BUTTON_COUNT);
        buttons.readButtons();
        // Every state byte is 0 or 1; each is its contact, or both of its pair.
        for (int b = 0; b < BUTTON_COUNT; ++b)
            if (buttons.state[b] > 1) broken("a state byte is neither 0 nor 1", step, clock);
        for (int b = 0; b < BUTTON_COUNT; ++b)
            if (buttons.state[b] != held(static_cast<Button>(b), word))
                broken("a state byte is not its contacts", step, clock);

        uint32_t before = buttons.lastPress;
        bool pressed = buttons.isPressed(button);
        if (button <= BTN_RIGHT) {
            // A direction answers at once and leaves the gate alone.
            if (pressed != directionHeld(button, word))
                broken("a direction did not answer its contacts at once", step, clock);
            if (buttons.lastPress != before) broken("a direction moved the gate", step, clock);
            continue;
        }
        bool down = held(button, word);
        bool open = uint32_t(clock - before) >= GATE_MS;
        if (pressed && !down) broken("a press accepted with its button up", step, clock);
        if (pressed && accepted && uint32_t(clock - acceptedAt) < GATE_MS)
            broken("two presses accepted within 200 ms", step, clock);
        if (down && open && !pressed) broken("a held button refused at an open gate", step, clock);
        if (pressed) accepted = true, acceptedAt = clock;
        if (buttons.lastPress != (pressed ? clock : before))
            broken("the gate moved without a press", step, clock);
    }
    return 0;
}
