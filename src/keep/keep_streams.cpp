#include "keep/keep_streams.h"

namespace {

const uint64_t MOST_PASSES = uint64_t(1) << 40;  // far beyond any game; keeps sums exact

bool inInt16(int64_t value) { return value >= INT16_MIN && value <= INT16_MAX; }

}  // namespace

void StreamWriter::add(int64_t value) {
    switch (kind) {
    case STREAM_TICKS:
        value = static_cast<uint32_t>(value);
        if (value == last) {
            ++run;
            return;
        }
        out.varint(run);
        out.varint(static_cast<uint32_t>(value - last));
        run = 0;
        break;
    case STREAM_WORDS:
    case STREAM_CALENDAR:
        if (run > 0 && value == last) {
            ++run;
            return;
        }
        endRun();
        run = 1;
        break;
    case STREAM_FLAGS:
        value = value != 0;
        if (value != last) {
            out.varint(run);
            run = 0;
        }
        ++run;
        break;
    case STREAM_TOUCHES:
        ++run;
        return;
    }
    last = value;
}

void StreamWriter::add(const PassTouches& touches) {
    if (kind != STREAM_TOUCHES) return;
    if (touches.count == 0) {
        ++run;
        return;
    }
    out.varint(run);
    out.u8(touches.count);
    for (int i = 0; i < touches.count; ++i) {
        const TouchPoint& p = touches.points[i];
        out.u8(p.phase);
        out.signedVarint(int64_t(p.x) - lastPoint.x);
        out.signedVarint(int64_t(p.y) - lastPoint.y);
        lastPoint = p;
    }
    run = 0;
}

// The open run of words or calendar times: its value (the calendar's as a
// delta from the run before) and its length.
void StreamWriter::endRun() {
    if (run == 0) return;
    if (kind == STREAM_WORDS) {
        out.varint(static_cast<uint64_t>(last));
    } else {
        // Wrapping, as a calendar time may lie anywhere in 64 bits.
        out.signedVarint(static_cast<int64_t>(static_cast<uint64_t>(last) -
                                              static_cast<uint64_t>(runBefore)));
        runBefore = last;
    }
    out.varint(run);
}

Bytes StreamWriter::finish() {
    if (kind == STREAM_WORDS || kind == STREAM_CALENDAR) endRun();
    else if (run > 0 || kind != STREAM_FLAGS) out.varint(run);
    run = 0;
    return out.bytes;
}

StreamReader::StreamReader(StreamKind k, const Bytes* b) : kind(k), bytes(b) {
    valid = check();
    in = ByteReader(bytes->data(), bytes->size());
    if (valid && (kind == STREAM_TICKS || kind == STREAM_TOUCHES)) run = in.varint();
}

// Walks the stream's numbers, not its passes: a run of a billion costs one step.
bool StreamReader::check() {
    ByteReader r(bytes->data(), bytes->size());
    uint64_t total = 0;
    auto add = [&total](uint64_t n) {
        total += n;
        return n < MOST_PASSES && total < MOST_PASSES;
    };
    int64_t x = 0, y = 0;
    switch (kind) {
    case STREAM_TICKS:
    case STREAM_TOUCHES:
        if (!add(r.varint())) return false;
        while (!r.bad && !r.done()) {
            if (kind == STREAM_TICKS) {
                uint64_t delta = r.varint();
                if (delta == 0 || delta > UINT32_MAX) return false;
            } else {
                uint8_t n = r.u8();
                if (n < 1 || n > PASS_TOUCHES) return false;
                for (int i = 0; i < n; ++i) {
                    uint8_t phase = r.u8();
                    x += r.signedVarint();
                    y += r.signedVarint();
                    if (phase < TOUCH_DOWN || phase > TOUCH_UP || !inInt16(x) || !inInt16(y))
                        return false;
                }
            }
            if (!add(1) || !add(r.varint())) return false;
        }
        break;
    case STREAM_WORDS:
    case STREAM_CALENDAR:
        while (!r.bad && !r.done()) {
            uint64_t v = kind == STREAM_WORDS ? r.varint() : 0;
            if (kind == STREAM_CALENDAR) r.signedVarint();
            uint64_t n = r.varint();
            if (v > UINT32_MAX || n == 0 || !add(n)) return false;
        }
        break;
    case STREAM_FLAGS:
        for (bool first = true; !r.bad && !r.done(); first = false) {
            uint64_t n = r.varint();
            if ((!first && n == 0) || !add(n)) return false;
        }
        break;
    }
    count = total;
    return !r.bad;
}

bool StreamReader::step() {
    if (!valid || given >= count) return false;
    ++given;
    switch (kind) {
    case STREAM_TICKS:
    case STREAM_TOUCHES:
        touches.count = 0;
        if (run > 0) {
            --run;
            return true;
        }
        if (kind == STREAM_TICKS) {
            value = static_cast<uint32_t>(value + static_cast<int64_t>(in.varint()));
        } else {
            touches.count = in.u8();
            for (int i = 0; i < touches.count; ++i) {
                TouchPoint& p = touches.points[i];
                p.phase = in.u8();
                p.x = static_cast<int16_t>(lastPoint.x + in.signedVarint());
                p.y = static_cast<int16_t>(lastPoint.y + in.signedVarint());
                lastPoint = p;
            }
        }
        run = in.varint();
        return true;
    case STREAM_WORDS:
    case STREAM_CALENDAR:
        if (run == 0) {
            if (kind == STREAM_WORDS)
                value = static_cast<int64_t>(in.varint());
            else
                value = static_cast<int64_t>(static_cast<uint64_t>(value) +
                                             static_cast<uint64_t>(in.signedVarint()));
            run = in.varint();
        }
        --run;
        return true;
    case STREAM_FLAGS:
        while (run == 0) {
            run = in.varint();
            if (firstRun) firstRun = false;
            else value = !value;
        }
        --run;
        return true;
    }
    return false;
}

bool StreamReader::next(int64_t* out) {
    if (kind == STREAM_TOUCHES || !step()) return false;
    *out = value;
    return true;
}

bool StreamReader::next(PassTouches* out) {
    if (kind != STREAM_TOUCHES || !step()) return false;
    *out = touches;
    return true;
}
