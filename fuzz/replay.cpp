// The replay reader (src/keep/replay.cpp) on any bytes, as they come and with
// their checksum mended, so that what lies behind it is explored too. A
// replay it reads must write back to one that reads the same, and each of
// its fields must answer once a pass, no more.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "cpu_limit.h"
#include "keep/keep_streams.h"
#include "keep/replay.h"

namespace {

const uint64_t MOST_WALKED = 200000;  // passes taken from one field

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

// Every pass of a field, and no more: a replay's fields hold one value a
// pass, each a value its kind can give.
void walk(StreamKind kind, const Bytes& bytes, uint32_t passes) {
    StreamReader reader(kind, &bytes);
    if (!reader.valid || reader.count != passes) broken("a field of a read replay is not valid");
    uint64_t steps = passes < MOST_WALKED ? passes : MOST_WALKED;
    int64_t value = 0;
    PassTouches touches;
    for (uint64_t i = 0; i <= steps; ++i) {
        bool got = kind == STREAM_TOUCHES ? reader.next(&touches) : reader.next(&value);
        if (got != (i < passes)) broken("a field answers other than its passes");
        if (!got) continue;
        if (kind == STREAM_FLAGS && value != 0 && value != 1) broken("a flag neither set nor not");
        if ((kind == STREAM_TICKS || kind == STREAM_WORDS) && (value < 0 || value > UINT32_MAX))
            broken("a tick or word past 32 bits");
        for (int t = 0; kind == STREAM_TOUCHES && t < touches.count; ++t)
            if (touches.points[t].phase < TOUCH_DOWN || touches.points[t].phase > TOUCH_UP)
                broken("a touch's phase");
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
    if (a.carry != b.carry || a.gameVersion != b.gameVersion || a.difficulty != b.difficulty ||
        a.endKind != b.endKind || a.date != b.date || a.score != b.score ||
        a.digest != b.digest || a.passes != b.passes)
        broken("a replay's header changes when written again");
    for (int i = 0; i < PASS_FIELD_COUNT; ++i) {
        if (replay.streams[i] != reread.streams[i]) broken("a field changes when written again");
        walk(replayStreamKind(i), replay.streams[i], a.passes);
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
