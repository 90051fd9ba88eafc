// The replay reader (src/keep/replay.cpp) on any bytes, as they come and with
// their checksum mended, so that what lies behind it is explored too. A
// replay it reads must write back to one that reads the same, and each of
// its streams must answer exactly as many times as it says.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "cpu_limit.h"
#include "keep/keep_streams.h"
#include "keep/replay.h"

namespace {

const uint64_t MOST_WALKED = 200000;  // answers taken from one stream

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

void walk(StreamReader::Kind kind, const Bytes& bytes) {
    StreamReader reader(kind, &bytes, 0);
    if (!reader.valid) broken("a stream of a read replay is not valid");
    uint64_t answers = reader.count < MOST_WALKED ? reader.count : MOST_WALKED;
    uint32_t value = 0;
    int64_t seconds = 0;
    bool flag = false;
    KeepTouch point = {0, 0, 0};
    for (uint64_t i = 0; i <= answers; ++i) {
        bool got = false;
        switch (kind) {
        case StreamReader::TICKS: got = reader.nextTick(&value); break;
        case StreamReader::WORDS: got = reader.nextWord(&value); break;
        case StreamReader::CALENDAR: got = reader.nextCalendar(&seconds); break;
        case StreamReader::FLAGS: got = reader.nextFlag(&flag); break;
        case StreamReader::TOUCHES:
            got = reader.nextTouch(&flag, &point);
            if (got && flag && (point.phase < 1 || point.phase > 3)) broken("a touch's phase");
            break;
        }
        if (got != (i < reader.count)) broken("a stream answers other than its count");
    }
}

void check(const uint8_t* data, size_t size) {
    Replay replay;
    if (decodeReplay(data, size, &replay) != REPLAY_READ) return;
    Bytes again = encodeReplay(replay);
    Replay reread;
    if (decodeReplay(again.data(), again.size(), &reread) != REPLAY_READ)
        broken("a replay read does not read once written again");
    const ReplayHeader &a = replay.header, &b = reread.header;
    if (!(a.start == b.start) || a.gameVersion != b.gameVersion || a.endKind != b.endKind ||
        a.date != b.date || a.score != b.score || a.digest != b.digest || a.passes != b.passes)
        broken("a replay's header changes when written again");
    for (int i = 0; i < STREAM_COUNT; ++i) {
        if (replay.streams[i] != reread.streams[i]) broken("a stream changes when written again");
        walk(replayStreamKind(i), replay.streams[i]);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const CpuLimit limit;
    check(data, size);
    if (size < 4) return 0;
    std::vector<uint8_t> mended(data, data + size);
    uint32_t crc = static_cast<uint32_t>(crc32(0, mended.data(), static_cast<uInt>(size - 4)));
    for (int i = 0; i < 4; ++i) mended[size - 4 + i] = static_cast<uint8_t>(crc >> (8 * i));
    check(mended.data(), size);
    return 0;
}
