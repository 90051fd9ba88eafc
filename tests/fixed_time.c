/* Preloaded into a desktop run: time() answers PELMORA_TEST_TIME, so that a
 * game deals the well that calendar second deals. */
#include <stdlib.h>
#include <time.h>

time_t time(time_t* out) {
    const char* text = getenv("PELMORA_TEST_TIME");
    time_t now = text ? (time_t)strtoll(text, NULL, 10) : 0;
    if (out) *out = now;
    return now;
}
