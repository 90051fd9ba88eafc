// The replay file, format 3. Numbers are little-endian; "varint" is 7 bits
// a byte, low first, the top bit set on every byte but the last.
//
//   8   magic "PELMREP" and 0x1A
//   2   format version, 3
//   1   length n of the game's version (at most 31), then n bytes of it
//   1   difficulty 0-3, the records' table the game belongs to
//   1   end: 1 the game went back to the title, 2 the host asked it to end
//   8   date the game ended, seconds since 1970 (signed)
//   4   score at the end      4   digest of the state at the end (keep_digest.cpp)
//   4   passes of the main loop, from the starting pass to the end, 1 to 2^24
//   2   length c of what the game and the loop carried in (at most 1 KiB),
//       then c bytes of it, as loop/loop_carry.cpp writes them
//   4   length r of the passes' fields (at most 8 MiB)
//   4   length d of the deflated fields
//   d   the fields, deflated (a zlib stream): for each field of a pass, in
//       the order of PELMORA_PASS_FIELDS (loop/pass_input.h), a varint length
//       and that many bytes: the field of every pass, written as
//       keep_streams.h says for its kind
//   4   CRC-32 of every byte before it
//
// The starting pass is the pass of the main loop in which the game calls
// setMode(MODE_PLAY); the replay ends where the game leaves play (its
// setMode call) or is asked to end (a quit request answered true).
#include "keep/replay.h"

#include <cstring>

#include <zlib.h>

#include "core/difficulty.h"
#include "keep/keep_file.h"

namespace {

const uint8_t MAGIC[8] = {'P', 'E', 'L', 'M', 'R', 'E', 'P', 0x1A};
const std::size_t MOST_VERSION = 31;
const std::size_t FIXED_AFTER_VERSION = 1 + 1 + 8 + 4 * 3 + 2;

#define PELMORA_PASS_FIELD_KIND(name, type, kind, what) kind,
const StreamKind KINDS[PASS_FIELD_COUNT] = {PELMORA_PASS_FIELDS(PELMORA_PASS_FIELD_KIND)};
#undef PELMORA_PASS_FIELD_KIND
#define PELMORA_PASS_FIELD_WHAT(name, type, kind, what) what,
const char* const NAMES[PASS_FIELD_COUNT] = {PELMORA_PASS_FIELDS(PELMORA_PASS_FIELD_WHAT)};
#undef PELMORA_PASS_FIELD_WHAT

uint32_t crcOf(const uint8_t* data, std::size_t size) {
    return static_cast<uint32_t>(crc32(crc32(0, nullptr, 0), data, static_cast<uInt>(size)));
}

bool printable(const std::string& text) {
    for (char c : text)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

bool headerInRange(const ReplayHeader& h) {
    return printable(h.gameVersion) && difficultyValid(h.difficulty) &&
           (h.endKind == REPLAY_END_LEFT_PLAY || h.endKind == REPLAY_END_QUIT) &&
           h.score % 10 == 0 && h.passes >= 1 && h.passes <= REPLAY_MAX_PASSES;
}

// Every field holds one value a pass, no more and no fewer.
bool streamsValid(const Replay& replay) {
    for (int i = 0; i < PASS_FIELD_COUNT; ++i) {
        StreamReader reader(KINDS[i], &replay.streams[i]);
        if (!reader.valid || reader.count != replay.header.passes) return false;
    }
    return true;
}

}  // namespace

StreamKind replayStreamKind(int field) {
    return field >= 0 && field < PASS_FIELD_COUNT ? KINDS[field] : STREAM_FLAGS;
}

const char* replayStreamName(int field) {
    return field >= 0 && field < PASS_FIELD_COUNT ? NAMES[field] : "answers";
}

const char* replayReadText(ReplayRead read) {
    switch (read) {
    case REPLAY_READ: return "is a replay";
    case REPLAY_ABSENT: return "does not exist";
    case REPLAY_UNREADABLE: return "cannot be read";
    case REPLAY_NOT_A_REPLAY: return "is not a Pelmora replay";
    case REPLAY_OTHER_FORMAT: return "is a replay of another format version";
    case REPLAY_TRUNCATED: return "is truncated";
    case REPLAY_DAMAGED: return "is damaged";
    }
    return "is damaged";
}

Bytes encodeReplay(const Replay& replay) {
    const ReplayHeader& h = replay.header;
    ByteWriter raw;
    for (const Bytes& stream : replay.streams) {
        raw.varint(stream.size());
        raw.raw(stream.data(), stream.size());
    }
    uLongf deflatedSize = compressBound(static_cast<uLong>(raw.bytes.size()));
    Bytes deflated(deflatedSize);
    if (h.carry.size() > REPLAY_MAX_CARRY_BYTES ||
        compress2(deflated.data(), &deflatedSize, raw.bytes.data(),
                  static_cast<uLong>(raw.bytes.size()), Z_BEST_COMPRESSION) != Z_OK)
        return Bytes();
    deflated.resize(deflatedSize);

    ByteWriter out;
    out.raw(MAGIC, sizeof MAGIC);
    out.u16(REPLAY_FORMAT);
    std::string version = h.gameVersion.substr(0, MOST_VERSION);
    out.u8(static_cast<uint8_t>(version.size()));
    out.raw(reinterpret_cast<const uint8_t*>(version.data()), version.size());
    out.u8(h.difficulty);
    out.u8(h.endKind);
    out.i64(h.date);
    out.u32(h.score);
    out.u32(h.digest);
    out.u32(h.passes);
    out.u16(static_cast<uint16_t>(h.carry.size()));
    out.raw(h.carry.data(), h.carry.size());
    out.u32(static_cast<uint32_t>(raw.bytes.size()));
    out.u32(static_cast<uint32_t>(deflated.size()));
    out.raw(deflated.data(), deflated.size());
    out.u32(crcOf(out.bytes.data(), out.bytes.size()));
    return out.bytes;
}

ReplayRead decodeReplay(const uint8_t* data, std::size_t size, Replay* replay) {
    ByteReader in(data, size);
    const uint8_t* magic = in.take(sizeof MAGIC);
    if (!magic) return size > 0 && std::memcmp(data, MAGIC, size) == 0 ? REPLAY_TRUNCATED
                                                                        : REPLAY_NOT_A_REPLAY;
    if (std::memcmp(magic, MAGIC, sizeof MAGIC) != 0) return REPLAY_NOT_A_REPLAY;
    uint16_t format = in.u16();
    if (in.bad) return REPLAY_TRUNCATED;
    if (format != REPLAY_FORMAT) return REPLAY_OTHER_FORMAT;

    Replay read;
    ReplayHeader& h = read.header;
    uint8_t versionSize = in.u8();
    if (versionSize > MOST_VERSION) return REPLAY_DAMAGED;
    const uint8_t* version = in.take(versionSize);
    if (in.bad || in.left() < FIXED_AFTER_VERSION) return REPLAY_TRUNCATED;
    h.gameVersion.assign(reinterpret_cast<const char*>(version), versionSize);
    h.difficulty = in.u8();
    h.endKind = in.u8();
    h.date = in.i64();
    h.score = in.u32();
    h.digest = in.u32();
    h.passes = in.u32();
    uint16_t carrySize = in.u16();
    if (carrySize > REPLAY_MAX_CARRY_BYTES) return REPLAY_DAMAGED;
    const uint8_t* carry = in.take(carrySize);
    if (!carry && carrySize > 0) return REPLAY_TRUNCATED;
    h.carry.assign(carry, carry + carrySize);
    uint32_t rawSize = in.u32(), deflatedSize = in.u32();
    if (in.bad) return REPLAY_TRUNCATED;
    if (rawSize > REPLAY_MAX_STREAM_BYTES || deflatedSize > REPLAY_MAX_FILE_BYTES)
        return REPLAY_DAMAGED;
    if (in.left() < std::size_t(deflatedSize) + 4) return REPLAY_TRUNCATED;
    if (in.left() > std::size_t(deflatedSize) + 4) return REPLAY_DAMAGED;
    const uint8_t* deflated = in.take(deflatedSize);
    uint32_t crc = in.u32();
    if (crc != crcOf(data, size - 4)) return REPLAY_DAMAGED;
    if (!headerInRange(h)) return REPLAY_DAMAGED;

    Bytes raw(rawSize);
    uLongf inflatedSize = rawSize;
    if (uncompress(raw.data(), &inflatedSize, deflated, deflatedSize) != Z_OK ||
        inflatedSize != rawSize)
        return REPLAY_DAMAGED;
    ByteReader body(raw.data(), raw.size());
    for (Bytes& stream : read.streams) {
        uint64_t length = body.varint();
        const uint8_t* bytes = length <= body.left() ? body.take(length) : nullptr;
        if (!bytes && length > 0) return REPLAY_DAMAGED;
        if (bytes) stream.assign(bytes, bytes + length);
    }
    if (body.bad || !body.done() || !streamsValid(read)) return REPLAY_DAMAGED;
    *replay = std::move(read);
    return REPLAY_READ;
}

ReplayRead readReplayFile(const std::string& path, Replay* replay) {
    Bytes bytes;
    switch (readWholeFile(path, REPLAY_MAX_FILE_BYTES, &bytes)) {
    case FILE_READ: return decodeReplay(bytes.data(), bytes.size(), replay);
    case FILE_ABSENT: return REPLAY_ABSENT;
    case FILE_TOO_LARGE: return REPLAY_DAMAGED;
    case FILE_UNREADABLE: break;
    }
    return REPLAY_UNREADABLE;
}
