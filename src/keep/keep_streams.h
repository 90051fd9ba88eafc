// One field of every pass of a kept game (loop/pass_input.h), written by
// change: a run of passes whose value equals the one before costs a number
// or two. Each reader checks its whole stream when built and then answers
// a pass at a time; next() is false once the stream has run out.
//
//   ticks     run, then (delta, run)...: `run` more passes answer the value
//             before; a delta (1 to 2^32-1, wrapping) gives the next value,
//             from 0
//   words     (word, count >= 1)...
//   calendar  (signed delta from the value before, from 0; count >= 1)...
//   flags     alternating runs of false and true, false first; every run
//             but the first is at least 1
//   touches   run of passes without one, then (n 1-64, n times (phase 1-3,
//             dx, dy), run)...: each point relative to the point before
//             (from 0, 0)
#ifndef PELMORA_KEEP_STREAMS_H
#define PELMORA_KEEP_STREAMS_H

#include <cstdint>

#include "core/bytes.h"
#include "loop/pass_input.h"

enum StreamKind { STREAM_TICKS, STREAM_WORDS, STREAM_CALENDAR, STREAM_FLAGS, STREAM_TOUCHES };

class StreamWriter {
public:
    explicit StreamWriter(StreamKind streamKind) : kind(streamKind) {}
    void add(int64_t value);  // every kind but touches
    void add(const PassTouches& touches);
    Bytes finish();

    std::size_t size() const { return out.bytes.size(); }

private:
    void endRun();

    StreamKind kind;
    ByteWriter out;
    int64_t last = 0;
    int64_t runBefore = 0;  // the calendar's run written before
    uint64_t run = 0;  // passes since the last value written (ticks, touches), or of it
    TouchPoint lastPoint = {0, 0, 0};
};

class StreamReader {
public:
    StreamReader() = default;
    StreamReader(StreamKind kind, const Bytes* bytes);

    bool valid = false;
    uint64_t count = 0;  // passes in the stream
    uint64_t given = 0;  // passes answered so far

    bool next(int64_t* value);  // every kind but touches
    bool next(PassTouches* touches);

private:
    bool check();
    bool step();

    StreamKind kind = STREAM_TICKS;
    const Bytes* bytes = nullptr;
    ByteReader in{nullptr, 0};
    uint64_t run = 0;       // passes left of the current run
    bool firstRun = true;   // flags: the first run, of false, not read yet
    int64_t value = 0;
    PassTouches touches;    // of the pass answered last
    TouchPoint lastPoint = {0, 0, 0};
};

#endif
