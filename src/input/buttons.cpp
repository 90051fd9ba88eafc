#include "input/buttons.h"

#include <cstdio>

#include "core/tables.h"
#include "platform/platform.h"

namespace {

// The table's numbers, for the checks: a misnumbered row does not build.
#define PELMORA_BIT_OF(name, bit, state, kind) bit,
#define PELMORA_STATE_OF(name, bit, state, kind) state,
#define PELMORA_PAIR_STATE_OF(name, first, second, state) state,
constexpr int BITS[] = {PELMORA_BUTTONS(PELMORA_BIT_OF)};
constexpr int STATES[] = {
    PELMORA_BUTTONS(PELMORA_STATE_OF) PELMORA_BUTTON_PAIRS(PELMORA_PAIR_STATE_OF)};
#undef PELMORA_BIT_OF
#undef PELMORA_STATE_OF
#undef PELMORA_PAIR_STATE_OF
static_assert(numberedInRowOrder(BITS), "button rows go in word-bit order, one bit a row");
static_assert(eachNumberOnce(STATES), "each state byte belongs to exactly one row");
static_assert(BUTTON_WORD_BITS <= 32, "the button word has 32 bits");

char* putText(char* out, const char* text) {
    while (*text) *out++ = *text++;
    return out;
}

char* putDecimal(char* out, uint32_t value) {
    char digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0) *out++ = digits[--count];
    return out;
}

// Up to eleven lines a frame: formatted by hand and written in one piece,
// since going through std::cout cost three times as much.
void printDiagnostic(uint32_t now, uint32_t lastPress, uint32_t processed) {
    char line[96];
    char* end = putText(line, "SDL_GetTicks(): ");
    end = putDecimal(end, now);
    end = putText(end, "  lastPress: ");
    end = putDecimal(end, lastPress);
    end = putText(end, "  processed: ");
    end = putDecimal(end, processed);
    *end++ = '\n';
    std::fwrite(line, 1, static_cast<std::size_t>(end - line), stdout);
    std::fflush(stdout);
}

}  // namespace

void decodeButtonWord(uint32_t word, uint8_t state[BUTTON_COUNT]) {
#define PELMORA_DECODE(name, bit, byte, kind) state[byte] = (word >> (bit)) & 1u;
#define PELMORA_DECODE_PAIR(name, first, second, byte) \
    state[byte] = (word >> BIT_##first) & (word >> BIT_##second) & 1u;
    PELMORA_BUTTONS(PELMORA_DECODE)
    PELMORA_BUTTON_PAIRS(PELMORA_DECODE_PAIR)
#undef PELMORA_DECODE
#undef PELMORA_DECODE_PAIR
}

ButtonDevice::ButtonDevice(int mode)
    : fd(platformOpenButtons()), rawWord(0), testMode(mode), lastPress(0), state{} {}

void ButtonDevice::readButtons() {
    platformReadButtons(fd, &rawWord);
    decodeButtonWord(rawWord, state);
}

bool ButtonDevice::isPressed(Button button) {
    if (testMode == TEST_MODE_GATED) return gatedPress(button);
    return false;
}

bool ButtonDevice::gatedPress(Button button) {
    // Each diagonal contact counts for the direction 45 degrees clockwise of it.
    switch (button) {
    case BTN_UP:
        if (state[BTN_UP] || state[BTN_UPLEFT] || state[BTN_UP_UPLEFT] || state[BTN_UP_UPRIGHT])
            return true;
        break;
    case BTN_DOWN:
        if (state[BTN_DOWN] || state[BTN_DOWNRIGHT] || state[BTN_DOWN_DOWNLEFT] ||
            state[BTN_DOWN_DOWNRIGHT])
            return true;
        break;
    case BTN_LEFT:
        if (state[BTN_LEFT] || state[BTN_DOWNLEFT] || state[BTN_LEFT_DOWNLEFT] ||
            state[BTN_LEFT_UPLEFT])
            return true;
        break;
    case BTN_RIGHT:
        if (state[BTN_RIGHT] || state[BTN_UPRIGHT] || state[BTN_RIGHT_DOWNRIGHT] ||
            state[BTN_RIGHT_UPRIGHT])
            return true;
        break;
    default:
        break;
    }

    uint32_t now = platformTicks();
    // A second read on purpose, not `now` again: "processed" is measured from
    // a fresh tick, and on a real clock the two can differ.
    uint32_t again = platformTicks();
    if (platformTracing()) printDiagnostic(now, lastPress, again - lastPress);

    if (static_cast<uint32_t>(platformTicks() - lastPress) <= GATE_MS - 1) return false;
    if (!state[button]) return false;
    lastPress = platformTicks();
    platformNoteAcceptedPress(button, lastPress);
    return true;
}
