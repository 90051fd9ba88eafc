// The browser's C library deals other numbers than glibc; these take its
// place in the web build, so a seed deals the same wallpaper and board.
#include <cstdlib>

#include "platform/web/glibc_random.h"

namespace {

GlibcRandom generator;

}  // namespace

extern "C" {

void srand(unsigned seed) { generator.seed(seed); }

int rand() { return generator.next(); }

}  // extern "C"
