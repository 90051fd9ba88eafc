#include "keep/keep_streams.h"

namespace {

const uint64_t MOST_ANSWERS = uint64_t(1) << 40;  // far beyond any game; keeps sums exact

bool inInt16(int64_t value) { return value >= INT16_MIN && value <= INT16_MAX; }

}  // namespace

void TickWriter::add(uint32_t value) {
    if (value == last) {
        ++run;
        return;
    }
    out.varint(run);
    out.varint(static_cast<uint32_t>(value - last));
    last = value;
    run = 0;
}

Bytes TickWriter::finish() {
    out.varint(run);
    return out.bytes;
}

void WordWriter::add(uint32_t word) {
    if (run > 0 && word == last) {
        ++run;
        return;
    }
    if (run > 0) {
        out.varint(last);
        out.varint(run);
    }
    last = word;
    run = 1;
}

Bytes WordWriter::finish() {
    if (run > 0) {
        out.varint(last);
        out.varint(run);
    }
    return out.bytes;
}

void CalendarWriter::add(int64_t value) {
    // Wrapping, as a calendar answer may lie anywhere in 64 bits.
    uint64_t delta = static_cast<uint64_t>(value) - static_cast<uint64_t>(last);
    out.signedVarint(static_cast<int64_t>(delta));
    last = value;
}

void FlagWriter::add(bool value) {
    if (value != last) {
        out.varint(run);
        last = value;
        run = 0;
    }
    ++run;
}

Bytes FlagWriter::finish() {
    if (run > 0) out.varint(run);
    return out.bytes;
}

void TouchWriter::add(bool got, const KeepTouch& touch) {
    if (!got) {
        ++run;
        return;
    }
    out.varint(run);
    out.u8(touch.phase);
    out.signedVarint(int64_t(touch.x) - last.x);
    out.signedVarint(int64_t(touch.y) - last.y);
    last = touch;
    run = 0;
}

Bytes TouchWriter::finish() {
    out.varint(run);
    return out.bytes;
}

StreamReader::StreamReader(Kind k, const Bytes* b, uint32_t start)
    : kind(k), bytes(b), base(start) {
    valid = check();
    in = ByteReader(bytes->data(), bytes->size());
    value = base;
    if (valid && (kind == TICKS || kind == TOUCHES)) run = in.varint();
}

// Walks the stream's numbers, not its answers: a run of a billion costs one step.
bool StreamReader::check() {
    ByteReader r(bytes->data(), bytes->size());
    uint64_t total = 0;
    auto add = [&total](uint64_t n) {
        total += n;
        return n < MOST_ANSWERS && total < MOST_ANSWERS;
    };
    int64_t x = 0, y = 0;
    switch (kind) {
    case TICKS:
    case TOUCHES:
        if (!add(r.varint())) return false;
        while (!r.bad && !r.done()) {
            if (kind == TICKS) {
                uint64_t delta = r.varint();
                if (delta == 0 || delta > UINT32_MAX) return false;
            } else {
                uint8_t phase = r.u8();
                x += r.signedVarint();
                y += r.signedVarint();
                if (phase < 1 || phase > 3 || !inInt16(x) || !inInt16(y)) return false;
            }
            if (!add(1) || !add(r.varint())) return false;
        }
        break;
    case WORDS:
        while (!r.bad && !r.done()) {
            uint64_t word = r.varint(), n = r.varint();
            if (word > UINT32_MAX || n == 0 || !add(n)) return false;
        }
        break;
    case CALENDAR:
        while (!r.bad && !r.done()) {
            r.signedVarint();
            if (!add(1)) return false;
        }
        break;
    case FLAGS:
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
    case TICKS:
    case TOUCHES:
        if (run > 0) {
            --run;
            flag = false;
            return true;
        }
        if (kind == TICKS) {
            value += static_cast<uint32_t>(in.varint());
        } else {
            point.phase = in.u8();
            point.x = static_cast<int16_t>(point.x + in.signedVarint());
            point.y = static_cast<int16_t>(point.y + in.signedVarint());
        }
        flag = true;
        run = in.varint();
        return true;
    case WORDS:
        if (run == 0) {
            value = static_cast<uint32_t>(in.varint());
            run = in.varint();
        }
        --run;
        return true;
    case CALENDAR:
        seconds = static_cast<int64_t>(static_cast<uint64_t>(seconds) +
                                       static_cast<uint64_t>(in.signedVarint()));
        return true;
    case FLAGS:
        while (run == 0) {
            run = in.varint();
            if (firstRun) firstRun = false;
            else flag = !flag;
        }
        --run;
        return true;
    }
    return false;
}

bool StreamReader::nextTick(uint32_t* out) {
    if (kind != TICKS || !step()) return false;
    *out = value;
    return true;
}

bool StreamReader::nextWord(uint32_t* out) {
    if (kind != WORDS || !step()) return false;
    *out = value;
    return true;
}

bool StreamReader::nextCalendar(int64_t* out) {
    if (kind != CALENDAR || !step()) return false;
    *out = seconds;
    return true;
}

bool StreamReader::nextFlag(bool* out) {
    if (kind != FLAGS || !step()) return false;
    *out = flag;
    return true;
}

bool StreamReader::nextTouch(bool* got, KeepTouch* out) {
    if (kind != TOUCHES || !step()) return false;
    *got = flag;
    if (flag) *out = point;
    return true;
}
