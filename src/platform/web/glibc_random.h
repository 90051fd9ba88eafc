// rand() and srand() as glibc deals them, for C libraries that deal other
// numbers (the browser's): the game's boards must be the same everywhere.
#ifndef PELMORA_GLIBC_RANDOM_H
#define PELMORA_GLIBC_RANDOM_H

#include <cstdint>

class GlibcRandom {
public:
    GlibcRandom() { seed(1); }
    void seed(unsigned value);
    // 0 to 2^31 - 1, the sequence glibc's rand() gives after srand(value).
    int next();

private:
    static const int DEGREE = 31;
    static const int SEPARATION = 3;
    int32_t state[DEGREE] = {};
    int front = SEPARATION;
    int rear = 0;
};

#endif
