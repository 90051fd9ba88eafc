// The replay file, format 2. Numbers are little-endian; "varint" is 7 bits
// a byte, low first, the top bit set on every byte but the last.
//
//   8   magic "PELMREP" and 0x1A
//   2   format version, 2
//   1   length n of the game's version (at most 31), then n bytes of it
//   1   difficulty 0-3        1   language 1-2        1   volume 0-128, a multiple of 16
//   1   flags: bit 0, the pause screen names keys (the desktop's texts);
//       bit 1, the prompts name taps (a touch screen's, set after bit 0's)
//   1   the Endless menu's selected line, 0-2, as the starting pass began
//   1   end: 1 the game went back to the title, 2 the host asked it to end
//   8   date the game ended, seconds since 1970 (signed)
//   4   score at the end      4   digest of the state at the end (keep_game.cpp)
//   4   passes of the main loop, from the starting pass to the end, 1 to 2^24
//   4   tick base: the last tick answered before the starting pass
//   4   the loop's logic stamp  4   its rise stamp  4   the gate's last accepted press
//   4   the button word read by the pass before
//   1   combo timer running 0-1  1   its visible flag 0-1  1   its frame 0-1
//   4   its last step, ms
//   the touches as the starting pass found them (input/touch.h):
//   1   the prompts' touch texts shown 0-1   1 a finger down 0-1
//   1   the screen it came down on 0-5       1 a block dragged 0-1
//   1   the screen of the waiting tap 0-5    1 the menu line it came down on + 1
//   1   the dragged block's column 0-5       1 the column it is pulled to 0-5
//   1   the tap's waiting button + 1 (0: none)   4 the gate's stamp when it came
//   4   length r of the answers (at most 8 MiB)   4   length d of the deflated answers
//   d   the answers, deflated (a zlib stream): for each of the seven streams
//       in the order of ReplayStream (ticks, words, calendar, quit, pause,
//       touches, touch screen), a varint length and that many bytes, written
//       as keep_streams.h says
//   4   CRC-32 of every byte before it
//
// The starting pass is the pass of the main loop in which the game calls
// setMode(MODE_PLAY); the replay ends where the game leaves play (its
// setMode call) or is asked to end (a quit request answered true).
#include "keep/replay.h"

#include <cstring>

#include <zlib.h>

#include "keep/keep_file.h"
#include "keep/keep_streams.h"

namespace {

const uint8_t MAGIC[8] = {'P', 'E', 'L', 'M', 'R', 'E', 'P', 0x1A};
const std::size_t MOST_VERSION = 31;
const std::size_t FIXED_AFTER_VERSION = 5 + 1 + 8 + 4 * 3 + 4 * 5 + 3 + 4 + 9 + 4 + 4 * 2;

uint32_t crcOf(const uint8_t* data, std::size_t size) {
    return static_cast<uint32_t>(crc32(crc32(0, nullptr, 0), data, static_cast<uInt>(size)));
}

void putStart(ByteWriter& out, const KeepStart& s) {
    out.u8(s.difficulty);
    out.u8(s.language);
    out.u8(s.volume);
    out.u8(s.flags);
    out.u8(s.menuSelection);
}

void putStamps(ByteWriter& out, const KeepStart& s) {
    for (uint32_t v : {s.tickBase, s.logicStamp, s.riseStamp, s.gatePress, s.word}) out.u32(v);
    out.u8(s.comboRunning);
    out.u8(s.comboVisible);
    out.u8(s.comboFrame);
    out.u32(s.comboStep);
    const TouchCarry& t = s.touch;
    for (uint8_t v : {t.textsShown, t.down, t.screen, t.dragging, t.pendingScreen}) out.u8(v);
    for (int8_t v : {t.entry, t.pending}) out.u8(static_cast<uint8_t>(v + 1));
    for (int8_t v : {t.column, t.target}) out.u8(static_cast<uint8_t>(v));
    out.u32(t.pressStamp);
}

void takeTouch(ByteReader& in, TouchCarry* t) {
    for (uint8_t* v : {&t->textsShown, &t->down, &t->screen, &t->dragging, &t->pendingScreen})
        *v = in.u8();
    for (int8_t* v : {&t->entry, &t->pending}) *v = static_cast<int8_t>(in.u8() - 1);
    for (int8_t* v : {&t->column, &t->target}) *v = static_cast<int8_t>(in.u8());
    t->pressStamp = in.u32();
}


bool printable(const std::string& text) {
    for (char c : text)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

bool headerInRange(const ReplayHeader& h) {
    const KeepStart& s = h.start;
    return printable(h.gameVersion) && s.difficulty <= 3 && s.language >= 1 && s.language <= 2 &&
           s.volume <= 128 && s.volume % 16 == 0 &&
           s.flags <= (KEEP_KEYBOARD_TEXTS | KEEP_TOUCH_TEXTS) && s.menuSelection <= 2 &&
           (h.endKind == REPLAY_END_LEFT_PLAY || h.endKind == REPLAY_END_QUIT) &&
           h.score % 10 == 0 && h.passes >= 1 && h.passes <= REPLAY_MAX_PASSES &&
           s.comboRunning <= 1 && s.comboVisible <= 1 && s.comboFrame <= 1 &&
           touchCarryFits(s.touch);
}

bool streamsValid(const Replay& replay) {
    for (int i = 0; i < STREAM_COUNT; ++i)
        if (!StreamReader(replayStreamKind(i), &replay.streams[i], 0).valid) return false;
    return true;
}

}  // namespace

StreamReader::Kind replayStreamKind(int stream) {
    using K = StreamReader::Kind;
    const K kinds[STREAM_COUNT] = {K::TICKS, K::WORDS,   K::CALENDAR, K::FLAGS,
                                   K::FLAGS, K::TOUCHES, K::FLAGS};
    return stream >= 0 && stream < STREAM_COUNT ? kinds[stream] : K::FLAGS;
}

bool KeepStart::operator==(const KeepStart& o) const {
    return difficulty == o.difficulty && language == o.language && volume == o.volume &&
           flags == o.flags && menuSelection == o.menuSelection && tickBase == o.tickBase &&
           logicStamp == o.logicStamp && riseStamp == o.riseStamp && gatePress == o.gatePress &&
           word == o.word && comboRunning == o.comboRunning && comboVisible == o.comboVisible &&
           comboFrame == o.comboFrame && comboStep == o.comboStep && touch == o.touch;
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
    if (compress2(deflated.data(), &deflatedSize, raw.bytes.data(),
                  static_cast<uLong>(raw.bytes.size()), Z_BEST_COMPRESSION) != Z_OK)
        return Bytes();
    deflated.resize(deflatedSize);

    ByteWriter out;
    out.raw(MAGIC, sizeof MAGIC);
    out.u16(REPLAY_FORMAT);
    std::string version = h.gameVersion.substr(0, MOST_VERSION);
    out.u8(static_cast<uint8_t>(version.size()));
    out.raw(reinterpret_cast<const uint8_t*>(version.data()), version.size());
    putStart(out, h.start);
    out.u8(h.endKind);
    out.i64(h.date);
    out.u32(h.score);
    out.u32(h.digest);
    out.u32(h.passes);
    putStamps(out, h.start);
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
    KeepStart& s = h.start;
    uint8_t versionSize = in.u8();
    if (versionSize > MOST_VERSION) return REPLAY_DAMAGED;
    const uint8_t* version = in.take(versionSize);
    if (in.bad || in.left() < FIXED_AFTER_VERSION) return REPLAY_TRUNCATED;
    h.gameVersion.assign(reinterpret_cast<const char*>(version), versionSize);
    s.difficulty = in.u8();
    s.language = in.u8();
    s.volume = in.u8();
    s.flags = in.u8();
    s.menuSelection = in.u8();
    h.endKind = in.u8();
    h.date = in.i64();
    h.score = in.u32();
    h.digest = in.u32();
    h.passes = in.u32();
    for (uint32_t* v : {&s.tickBase, &s.logicStamp, &s.riseStamp, &s.gatePress, &s.word})
        *v = in.u32();
    s.comboRunning = in.u8();
    s.comboVisible = in.u8();
    s.comboFrame = in.u8();
    s.comboStep = in.u32();
    takeTouch(in, &s.touch);
    uint32_t rawSize = in.u32(), deflatedSize = in.u32();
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
        if (!bytes) return REPLAY_DAMAGED;
        stream.assign(bytes, bytes + length);
    }
    if (!body.done() || !streamsValid(read)) return REPLAY_DAMAGED;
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
