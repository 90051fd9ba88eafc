// The simulator's finger: the script's taps and drags, as the points a touch
// screen reports, taken by the game through platformTakeTouch.
#include <cstdint>

#include "loop/pass_input.h"
#include "loop/pass_seam.h"
#include "loop/touch_queue.h"
#include "platform/platform.h"
#include "platform/sim/sim.h"

namespace {

TouchQueue queue;
bool touched = false;  // a screen that has been touched takes touches

struct Drag {
    bool active;
    uint32_t start, ms;
    int fromX, fromY, toX, toY;
    int lastX, lastY;
};
Drag drag = {};

bool moveTo(int x, int y) {
    if (x == drag.lastX && y == drag.lastY) return true;
    drag.lastX = x;
    drag.lastY = y;
    return simTouch(TOUCH_MOVE, x, y);
}

// Where the finger is `elapsed` ms into the drag, on the straight line.
int along(int from, int to, uint32_t elapsed) {
    return from + static_cast<int>(static_cast<int64_t>(to - from) * elapsed / drag.ms);
}

bool finishDrag() {
    drag.active = false;
    return moveTo(drag.toX, drag.toY) && simTouch(TOUCH_UP, drag.toX, drag.toY);
}

}  // namespace

bool simTouch(uint8_t phase, int x, int y) {
    touched = true;
    loopReadAgain();
    return queue.put(TouchPoint{static_cast<int16_t>(x), static_cast<int16_t>(y), phase});
}

bool simStartDrag(int x1, int y1, int x2, int y2, uint32_t ms, uint32_t now) {
    drag = Drag{true, now, ms, x1, y1, x2, y2, x1, y1};
    if (!simTouch(TOUCH_DOWN, x1, y1)) return false;
    return ms > 0 || finishDrag();
}

bool simDragPass(uint32_t now) {
    if (!drag.active) return true;
    uint32_t elapsed = now - drag.start;
    if (elapsed >= drag.ms) return finishDrag();
    return moveTo(along(drag.fromX, drag.toX, elapsed), along(drag.fromY, drag.toY, elapsed));
}

void simTouchReset() {
    queue.clear();
    touched = false;
    drag = Drag{};
    loopReset();
}

void simTakeTouches(PassInput* input) {
    input->touchScreen = touched;
    PassTouches& touches = input->touches;
    for (touches.count = 0; touches.count < PASS_TOUCHES; ++touches.count)
        if (!queue.take(&touches.points[touches.count])) break;
}
