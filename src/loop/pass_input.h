// The inputs of one pass of the main loop. A host whose games are kept hands
// them over once, at the pass's top (platformReadPass); every answer of the
// seam in that pass comes from them, so the order of the game's questions
// within a pass does not matter to a replay, which is one of these a pass.
#ifndef PELMORA_PASS_INPUT_H
#define PELMORA_PASS_INPUT_H

#include <cstdint>

#include "platform/platform.h"

// The touches that came since the last pass's top, oldest first.
const int PASS_TOUCHES = 64;
struct PassTouches {
    uint8_t count = 0;
    TouchPoint points[PASS_TOUCHES] = {};
};

// One row a field: the record, the replay's streams (in row order), their
// coding and the reader's messages follow from it.
//   X(name, type, kind, what)
//   kind: how a replay writes the field, one value a pass (keep/keep_streams.h)
#define PELMORA_PASS_FIELDS(X)                              \
    X(ticks, uint32_t, STREAM_TICKS, "ticks")               \
    X(word, uint32_t, STREAM_WORDS, "button words")         \
    X(calendar, int64_t, STREAM_CALENDAR, "calendar times") \
    X(quit, bool, STREAM_FLAGS, "quit requests")            \
    X(pause, bool, STREAM_FLAGS, "pause requests")          \
    X(touches, PassTouches, STREAM_TOUCHES, "touches")      \
    X(touchScreen, bool, STREAM_FLAGS, "touch screen answers")

enum PassField : int {
#define PELMORA_PASS_FIELD_ENUM(name, type, kind, what) PASS_##name,
    PELMORA_PASS_FIELDS(PELMORA_PASS_FIELD_ENUM)
#undef PELMORA_PASS_FIELD_ENUM
    PASS_FIELD_COUNT
};

struct PassInput {
#define PELMORA_PASS_FIELD_MEMBER(name, type, kind, what) type name = {};
    PELMORA_PASS_FIELDS(PELMORA_PASS_FIELD_MEMBER)
#undef PELMORA_PASS_FIELD_MEMBER
};

#endif
