// Touches seen and not yet taken, oldest first: the game's (the loop
// room's), and a host's between passes. Bounded: when it is full the oldest
// move gives way, never a finger's coming down or lifting, so that every
// touch the game sees still begins and ends.
#ifndef PELMORA_LOOP_TOUCH_QUEUE_H
#define PELMORA_LOOP_TOUCH_QUEUE_H

#include "platform/platform.h"

class TouchQueue {
public:
    static constexpr int CAPACITY = 64;

    // All zero, so a queue at namespace scope is ready before any static
    // construction runs (the Game's start-up asks it).
    constexpr TouchQueue() = default;

    // False when the queue held downs and lifts alone and `point` was dropped.
    bool put(const TouchPoint& point) {
        if (count == CAPACITY) {
            int move = 0;
            while (move < count && points[move].phase != TOUCH_MOVE) ++move;
            if (move == count) return false;
            remove(move);
        }
        points[count++] = point;
        return true;
    }

    bool take(TouchPoint* out) {
        if (count == 0) return false;
        *out = points[0];
        remove(0);
        return true;
    }

    int size() const { return count; }
    const TouchPoint& at(int i) const { return points[i]; }
    void clear() { count = 0; }

private:
    void remove(int at) {
        for (int i = at; i + 1 < count; ++i) points[i] = points[i + 1];
        --count;
    }

    TouchPoint points[CAPACITY] = {};
    int count = 0;
};

#endif
