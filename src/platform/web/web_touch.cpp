// The browser's fingers: the page hands each touch in through pelmoraTouch,
// already in the game's pixels, and the game takes them at its next logic
// frame (platformTakeTouch). What a touch means is the game's (input/touch.cpp).
#include <cstdint>

#include <emscripten.h>

#include "keep/keep.h"
#include "platform/platform.h"
#include "platform/touch_queue.h"
#include "platform/web/web_keep.h"

namespace {

TouchQueue queue;
bool touchSeen = false;
bool pointerAsked = false;
bool coarsePointer = false;

int16_t pixel(int value) {
    return static_cast<int16_t>(value < INT16_MIN ? INT16_MIN : value > INT16_MAX ? INT16_MAX
                                                                                  : value);
}

}  // namespace

// One point of a touch: phase 1 down, 2 moved, 3 up (TouchPhase).
extern "C" EMSCRIPTEN_KEEPALIVE void pelmoraTouch(int phase, int x, int y) {
    if (phase < TOUCH_DOWN || phase > TOUCH_UP) return;
    touchSeen = true;
    queue.put(TouchPoint{pixel(x), pixel(y), static_cast<uint8_t>(phase)});
}

// A phone or a tablet says so from the start: its main pointer is a finger.
// Any other screen takes touches from its first one.
bool platformHasTouch() {
    if (!pointerAsked) {
        pointerAsked = true;
        coarsePointer = EM_ASM_INT({
            return typeof matchMedia === "function" && matchMedia("(pointer: coarse)").matches
                       ? 1 : 0;
        }) != 0;
    }
    return keepTouchScreen(touchSeen || coarsePointer);
}

// Through keep.h, as every answer; a touch on the records' table is its own.
bool platformTakeTouch(TouchPoint* out) {
    bool got;
    while ((got = queue.take(out)) && webRecordsTakeTouch(*out)) {
    }
    if (!got) *out = TouchPoint{0, 0, 0};
    return keepTouch(got, out);
}
