#include "loop/pass_seam.h"

#include "core/carry.h"
#include "keep/keep.h"
#include "loop/loop.h"
#include "loop/touch_queue.h"
#include "platform/platform.h"

namespace {

template <typename T>
void clear(T* field) {
    *field = T();
}
void clear(PassTouches* touches) { touches->count = 0; }

// Plain values, zero before any static construction: the Game's own start
// already asks here.
PassInput record;
bool taken = false;     // `record` holds this pass's inputs, or a fresh answer's
TouchQueue waiting;     // touches the game has not taken (at its logic frames)
void (*splicedInput)(PassInput*) = nullptr;
SDL_Surface* (*splicedFrame)(SDL_Surface*) = nullptr;

// The host wants a running game paused from a loss of focus until focus
// comes back; the game takes that once, and asks only while a game runs.
bool pauseTaken = false;

void apply() {
    for (int i = 0; i < record.touches.count; ++i) waiting.put(record.touches.points[i]);
    if (!record.pause) pauseTaken = false;
}

// A pass's inputs from the host, the ones it does not answer left at 0;
// the touches' points beyond their count are not cleared, a pass is cheap.
void readFromHost(PassInput* input) {
#define PELMORA_PASS_FIELD_CLEAR(name, type, kind, what) clear(&input->name);
    PELMORA_PASS_FIELDS(PELMORA_PASS_FIELD_CLEAR)
#undef PELMORA_PASS_FIELD_CLEAR
    platformReadPass(input);
}

void take(bool top) {
    if (keepReplaying()) {
        // The host's inputs go unused while a replay's stand in for them.
        static PassInput live;
        readFromHost(&live);
        if (top) keepPass(&record, loopCarryWrite);
        if (!keepReplaying()) record = live;  // it ended: the live inputs return
    } else {
        readFromHost(&record);
        if (splicedInput) splicedInput(&record);
        if (top) keepPass(&record, loopCarryWrite);
    }
    taken = true;
    apply();
}

const PassInput& answer() {
    if (!taken) take(false);
    return record;
}

}  // namespace

void loopReadAgain() { taken = false; }

void loopReset() {
    taken = false;
    waiting.clear();
    pauseTaken = false;
}

void loopSplice(void (*input)(PassInput*), SDL_Surface* (*frame)(SDL_Surface*)) {
    splicedInput = input;
    splicedFrame = frame;
}

SDL_Surface* loopShownFrame(SDL_Surface* drawn) {
    return splicedFrame ? splicedFrame(drawn) : drawn;
}

void loopCarryWrite(Bytes* out) {
    ByteWriter bytes;
    gameCarryWrite(bytes, gameCarrySave());
    const LoopStamps& stamps = loopStamps();
    bytes.u32(stamps.logic);
    bytes.u32(stamps.rise);
    bytes.u8(pauseTaken);
    bytes.u8(static_cast<uint8_t>(waiting.size()));
    for (int i = 0; i < waiting.size(); ++i) {
        const TouchPoint& p = waiting.at(i);
        bytes.u8(p.phase);
        bytes.u16(static_cast<uint16_t>(p.x));
        bytes.u16(static_cast<uint16_t>(p.y));
    }
    *out = bytes.bytes;
}

bool loopCarryRestore(const Bytes& carry) {
    ByteReader in(carry.data(), carry.size());
    GameCarry game;
    if (!gameCarryRead(in, &game)) return false;
    LoopStamps stamps;
    stamps.logic = in.u32();
    stamps.rise = in.u32();
    uint8_t pause = in.u8(), count = in.u8();
    if (pause > 1 || count > TouchQueue::CAPACITY) return false;
    TouchQueue touches;
    for (int i = 0; i < count && !in.bad; ++i) {
        TouchPoint p;
        p.phase = in.u8();
        p.x = static_cast<int16_t>(in.u16());
        p.y = static_cast<int16_t>(in.u16());
        if (p.phase < TOUCH_DOWN || p.phase > TOUCH_UP) return false;
        touches.put(p);
    }
    if (in.bad || !in.done() || !gameCarryRestore(game)) return false;
    loopStamps() = stamps;
    pauseTaken = pause != 0;
    waiting = touches;
    taken = false;
    return true;
}

void platformBeginPass() { take(true); }
uint32_t platformTicks() { return answer().ticks; }
long platformCalendarSeconds() { return static_cast<long>(answer().calendar); }
int platformOpenButtons() { return 0; }
void platformReadButtons(int, uint32_t* word) { *word = answer().word; }
bool platformQuitRequested() { return answer().quit; }
bool platformHasTouch() { return answer().touchScreen; }

bool platformPauseRequested() {
    if (!answer().pause || pauseTaken) return false;
    pauseTaken = true;
    return true;
}

bool platformTakeTouch(TouchPoint* out) {
    answer();
    if (waiting.take(out)) return true;
    *out = TouchPoint{0, 0, 0};
    return false;
}

void platformNoteMode(int mode) { keepNoteMode(mode); }
