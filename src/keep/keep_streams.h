// The seam's answers of one kind, in the order the game asked for them,
// written by change: a run of answers equal to the one before costs one
// number. Each reader checks its whole stream when built and then answers
// in order; next() is false once the stream has run out.
//
//   ticks     run, then (delta, run)...: `run` more reads answer the value
//             before; a delta (1 to 2^32-1, wrapping) gives the next value.
//   words     (word, count >= 1)...
//   calendar  one signed delta from the answer before (from 0) per read
//   flags     alternating runs of false and true, false first; every run
//             but the first is at least 1 (quit and pause requests)
//   touches   run of "none", then (phase 1-3, dx, dy, run)...: a point
//             relative to the point before (from 0, 0)
#ifndef PELMORA_KEEP_STREAMS_H
#define PELMORA_KEEP_STREAMS_H

#include <cstdint>

#include "keep/keep_bytes.h"

struct KeepTouch {
    int16_t x, y;   // the game's pixels
    uint8_t phase;  // 1 down, 2 move, 3 up
};

class TickWriter {
public:
    explicit TickWriter(uint32_t base) : last(base) {}
    void add(uint32_t value);
    Bytes finish();

    std::size_t size() const { return out.bytes.size(); }

private:
    ByteWriter out;
    uint32_t last;
    uint64_t run = 0;
};

class WordWriter {
public:
    void add(uint32_t word);
    Bytes finish();

    std::size_t size() const { return out.bytes.size(); }

private:
    ByteWriter out;
    uint32_t last = 0;
    uint64_t run = 0;
};

class CalendarWriter {
public:
    void add(int64_t seconds);
    Bytes finish() { return out.bytes; }

    std::size_t size() const { return out.bytes.size(); }

private:
    ByteWriter out;
    int64_t last = 0;
};

class FlagWriter {
public:
    void add(bool flag);
    Bytes finish();

    std::size_t size() const { return out.bytes.size(); }

private:
    ByteWriter out;
    bool last = false;
    uint64_t run = 0;
};

class TouchWriter {
public:
    void add(bool got, const KeepTouch& point);
    Bytes finish();

    std::size_t size() const { return out.bytes.size(); }

private:
    ByteWriter out;
    KeepTouch last = {0, 0, 0};
    uint64_t run = 0;
};

// Reads one stream of any kind; `count` holds how many answers it has.
class StreamReader {
public:
    enum Kind { TICKS, WORDS, CALENDAR, FLAGS, TOUCHES };
    StreamReader() = default;
    StreamReader(Kind kind, const Bytes* bytes, uint32_t base);

    bool valid = false;
    uint64_t count = 0;   // answers in the stream
    uint64_t given = 0;   // answers given so far

    bool nextTick(uint32_t* value);
    bool nextWord(uint32_t* word);
    bool nextCalendar(int64_t* seconds);
    bool nextFlag(bool* flag);
    bool nextTouch(bool* got, KeepTouch* point);

private:
    bool check();
    bool step();  // the next answer into `value`, `flag`, `point`

    Kind kind = TICKS;
    const Bytes* bytes = nullptr;
    ByteReader in{nullptr, 0};
    uint64_t run = 0;  // answers left of the current run
    bool firstRun = true;  // flags: the first run, of false, not read yet
    uint32_t value = 0;
    int64_t seconds = 0;
    bool flag = false;
    KeepTouch point = {0, 0, 0};
    uint32_t base = 0;
};

#endif
