#include "platform/web/glibc_random.h"

// glibc's additive feedback generator (TYPE_3): 31 words filled by a
// Park-Miller step from the seed, the first 310 results thrown away.
void GlibcRandom::seed(unsigned value) {
    if (value == 0) value = 1;
    state[0] = static_cast<int32_t>(value);
    // A seed past 2^31 starts negative, as in glibc's 32-bit word.
    int32_t word = static_cast<int32_t>(value);
    for (int i = 1; i < DEGREE; ++i) {
        int64_t hi = word / 127773, lo = word % 127773;
        int64_t next = 16807 * lo - 2836 * hi;
        if (next < 0) next += 2147483647;
        word = static_cast<int32_t>(next);
        state[i] = word;
    }
    front = SEPARATION;
    rear = 0;
    for (int i = 0; i < DEGREE * 10; ++i) next();
}

int GlibcRandom::next() {
    uint32_t sum = static_cast<uint32_t>(state[front]) + static_cast<uint32_t>(state[rear]);
    state[front] = static_cast<int32_t>(sum);
    front = (front + 1) % DEGREE;
    rear = (rear + 1) % DEGREE;
    return static_cast<int>(sum >> 1);
}
