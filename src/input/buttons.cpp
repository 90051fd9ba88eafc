#include "input/buttons.h"

#include <cstdio>

#include "platform/platform.h"

namespace {

bool bit(uint32_t word, int n) { return (word >> n) & 1u; }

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
    state[BTN_UP] = bit(word, BIT_UP);
    state[BTN_DOWN] = bit(word, BIT_DOWN);
    state[BTN_LEFT] = bit(word, BIT_LEFT);
    state[BTN_RIGHT] = bit(word, BIT_RIGHT);
    state[BTN_UPLEFT] = bit(word, BIT_UPLEFT);
    state[BTN_UPRIGHT] = bit(word, BIT_UPRIGHT);
    state[BTN_DOWNLEFT] = bit(word, BIT_DOWNLEFT);
    state[BTN_DOWNRIGHT] = bit(word, BIT_DOWNRIGHT);
    state[BTN_UP_UPLEFT] = bit(word, BIT_UP) && bit(word, BIT_UPLEFT);
    state[BTN_LEFT_UPLEFT] = bit(word, BIT_LEFT) && bit(word, BIT_UPLEFT);
    state[BTN_UP_UPRIGHT] = bit(word, BIT_UP) && bit(word, BIT_UPRIGHT);
    state[BTN_RIGHT_UPRIGHT] = bit(word, BIT_RIGHT) && bit(word, BIT_UPRIGHT);
    state[BTN_DOWN_DOWNLEFT] = bit(word, BIT_DOWN) && bit(word, BIT_DOWNLEFT);
    state[BTN_LEFT_DOWNLEFT] = bit(word, BIT_LEFT) && bit(word, BIT_DOWNLEFT);
    state[BTN_DOWN_DOWNRIGHT] = bit(word, BIT_DOWN) && bit(word, BIT_DOWNRIGHT);
    state[BTN_RIGHT_DOWNRIGHT] = bit(word, BIT_RIGHT) && bit(word, BIT_DOWNRIGHT);
    state[BTN_VOLUP] = bit(word, BIT_VOLUP);
    state[BTN_VOLDOWN] = bit(word, BIT_VOLDOWN);
    state[BTN_START] = bit(word, BIT_START);
    state[BTN_SELECT] = bit(word, BIT_SELECT);
    state[BTN_Y] = bit(word, BIT_Y);
    state[BTN_B] = bit(word, BIT_B);
    state[BTN_X] = bit(word, BIT_X);
    state[BTN_A] = bit(word, BIT_A);
    state[BTN_L] = bit(word, BIT_L);
    state[BTN_R] = bit(word, BIT_R);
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
