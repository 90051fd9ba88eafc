// The replay file: what is written reads back the same, pass for pass, and
// every damage, truncation and other version is refused, never read; a
// start that does not fit the game is refused before it changes anything.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "core/carry.h"
#include "input/buttons.h"
#include "keep/keep_file.h"
#include "keep/keep_streams.h"
#include "keep/replay.h"
#include "loop/pass_seam.h"
#include "support.h"

namespace {

PassInput passOf(uint32_t ticks, uint32_t word, int64_t calendar, bool quit, bool pause,
                 bool screen, std::vector<TouchPoint> touches = {}) {
    PassInput p;
    p.ticks = ticks;
    p.word = word;
    p.calendar = calendar;
    p.quit = quit;
    p.pause = pause;
    p.touchScreen = screen;
    for (const TouchPoint& t : touches) p.touches.points[p.touches.count++] = t;
    return p;
}

// Passes with the awkward values: a tick wrapping past 2^32, a step of a
// whole 2^32 - 1, repeated ticks, a calendar going back and to its ends,
// touches off the screen and several in one pass, flags starting true.
std::vector<PassInput> awkwardPasses() {
    return {
        passOf(4294967000u, 0, 1000000000, false, true, false),
        passOf(4294967000u, 0, 999999999, false, true, false, {{-40, 300, TOUCH_DOWN}}),
        passOf(5, 1u << 13, -5, false, false, true),
        passOf(5, 1u << 13, INT64_MAX, false, true, true,
               {{319, 239, TOUCH_MOVE}, {319, 239, TOUCH_UP}, {0, 0, TOUCH_DOWN}}),
        passOf(4, 0xFFFFFFFFu, INT64_MIN, true, true, true),
        passOf(3, 0, INT64_MIN, true, false, false, {{-32768, 32767, TOUCH_UP}}),
    };
}

Replay replayOf(const std::vector<PassInput>& passes) {
    Replay replay;
    ReplayHeader& h = replay.header;
    h.gameVersion = "1.0.0";
    h.difficulty = 3;
    h.endKind = REPLAY_END_QUIT;
    h.date = -1;
    h.score = 4294967290u;
    h.digest = 0xDEADBEEF;
    h.passes = static_cast<uint32_t>(passes.size());
    h.carry = {1, 2, 3, 4, 5};
    std::vector<StreamWriter> fields;
    for (int i = 0; i < PASS_FIELD_COUNT; ++i) fields.emplace_back(replayStreamKind(i));
    for (const PassInput& p : passes) {
#define PELMORA_TEST_ADD(name, type, kind, what) fields[PASS_##name].add(p.name);
        PELMORA_PASS_FIELDS(PELMORA_TEST_ADD)
#undef PELMORA_TEST_ADD
    }
    for (int i = 0; i < PASS_FIELD_COUNT; ++i) replay.streams[i] = fields[i].finish();
    return replay;
}

// The bytes with their CRC made right again, so that only the change is seen.
Bytes resealed(Bytes bytes) {
    uInt covered = static_cast<uInt>(bytes.size() - 4);
    uint32_t crc = static_cast<uint32_t>(crc32(0, bytes.data(), covered));
    for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = static_cast<uint8_t>(crc >> (8 * i));
    return bytes;
}

ReplayRead decode(const Bytes& bytes) {
    Replay replay;
    return decodeReplay(bytes.data(), bytes.size(), &replay);
}

// Where the header's fixed fields lie, after the 5-byte version "1.0.0".
const std::size_t DIFFICULTY_AT = 8 + 2 + 1 + 5;
const std::size_t PASSES_AT = DIFFICULTY_AT + 2 + 8 + 4 + 4;
const std::size_t CARRY_AT = PASSES_AT + 4;

bool samePoints(const PassTouches& a, const PassTouches& b) {
    if (a.count != b.count) return false;
    for (int i = 0; i < a.count; ++i)
        if (a.points[i].x != b.points[i].x || a.points[i].y != b.points[i].y ||
            a.points[i].phase != b.points[i].phase)
            return false;
    return true;
}

}  // namespace

TEST(KeepFormat, EveryPassReadsBackInOrder) {
    std::vector<PassInput> passes = awkwardPasses();
    Bytes bytes = encodeReplay(replayOf(passes));
    Replay read;
    ASSERT_EQ(decodeReplay(bytes.data(), bytes.size(), &read), REPLAY_READ);
    const ReplayHeader& h = read.header;
    EXPECT_EQ(h.gameVersion, "1.0.0");
    EXPECT_EQ(h.difficulty, 3);
    EXPECT_EQ(h.endKind, REPLAY_END_QUIT);
    EXPECT_EQ(h.date, -1);
    EXPECT_EQ(h.score, 4294967290u);
    EXPECT_EQ(h.digest, 0xDEADBEEFu);
    EXPECT_EQ(h.passes, passes.size());
    EXPECT_EQ(h.carry, (Bytes{1, 2, 3, 4, 5}));

    std::vector<StreamReader> fields;
    for (int i = 0; i < PASS_FIELD_COUNT; ++i)
        fields.emplace_back(replayStreamKind(i), &read.streams[i]);
    for (const PassInput& want : passes) {
        int64_t got[PASS_FIELD_COUNT] = {};
        PassTouches touches;
        for (int i = 0; i < PASS_FIELD_COUNT; ++i)
            ASSERT_TRUE(i == PASS_touches ? fields[i].next(&touches) : fields[i].next(&got[i]));
        EXPECT_EQ(got[PASS_ticks], want.ticks);
        EXPECT_EQ(got[PASS_word], want.word);
        EXPECT_EQ(got[PASS_calendar], want.calendar);
        EXPECT_EQ(got[PASS_quit], want.quit);
        EXPECT_EQ(got[PASS_pause], want.pause);
        EXPECT_EQ(got[PASS_touchScreen], want.touchScreen);
        EXPECT_TRUE(samePoints(touches, want.touches));
    }
    // Each field ends with the passes.
    for (int i = 0; i < PASS_FIELD_COUNT; ++i) {
        int64_t value = 0;
        PassTouches touches;
        EXPECT_FALSE(i == PASS_touches ? fields[i].next(&touches) : fields[i].next(&value));
    }
}

TEST(KeepFormat, ARunCostsOneNumberHoweverLong) {
    std::vector<PassInput> passes(100000, passOf(7, 1u << 13, 1700000000, false, false, true));
    Replay replay = replayOf(passes);
    for (int i = 0; i < PASS_FIELD_COUNT; ++i)
        EXPECT_LE(replay.streams[i].size(), 12u) << replayStreamName(i);
}

TEST(KeepFormat, DamageTruncationAndOtherVersionsAreRefused) {
    Bytes good = encodeReplay(replayOf(awkwardPasses()));
    ASSERT_EQ(decode(good), REPLAY_READ);
    EXPECT_EQ(decode(Bytes()), REPLAY_NOT_A_REPLAY);
    EXPECT_EQ(decode(Bytes{'P', 'E', 'L', 'M', 'O', 'R', 'A', '!'}), REPLAY_NOT_A_REPLAY);
    for (std::size_t size = 1; size < good.size(); ++size)
        EXPECT_EQ(decode(Bytes(good.begin(), good.begin() + static_cast<long>(size))),
                  REPLAY_TRUNCATED) << size << " bytes";
    Bytes longer = good;
    longer.push_back(0);
    EXPECT_EQ(decode(longer), REPLAY_DAMAGED);
    for (std::size_t at = 0; at < good.size(); ++at)
        for (int bit = 0; bit < 8; ++bit) {
            Bytes flipped = good;
            flipped[at] ^= static_cast<uint8_t>(1u << bit);
            EXPECT_NE(decode(flipped), REPLAY_READ) << "byte " << at << " bit " << bit;
        }
    // Refused by what they say, not by their checksum.
    struct Case {
        std::size_t at;
        uint8_t value;
        ReplayRead read;
    } cases[] = {
        {8, 1, REPLAY_OTHER_FORMAT},  // format 1, without the touches
        {8, 2, REPLAY_OTHER_FORMAT},  // format 2, the answers in the order asked
        {8, 4, REPLAY_OTHER_FORMAT},
        {DIFFICULTY_AT, 4, REPLAY_DAMAGED},
        {DIFFICULTY_AT + 1, 3, REPLAY_DAMAGED},  // end
        {PASSES_AT, 0, REPLAY_DAMAGED},          // passes 6 to 0: the fields hold 6
        {PASSES_AT, 7, REPLAY_DAMAGED},          // and not 7
        {PASSES_AT + 3, 2, REPLAY_DAMAGED},      // past 2^24
        {DIFFICULTY_AT - 5, 7, REPLAY_DAMAGED},  // a version that is no text
        {CARRY_AT + 1, 4, REPLAY_DAMAGED},       // a start past 1 KiB
    };
    for (const Case& c : cases) {
        Bytes changed = good;
        changed[c.at] = c.value;
        EXPECT_EQ(decode(resealed(changed)), c.read) << "byte " << c.at;
    }
}

TEST(KeepFormat, FieldsThatNoGameGivesAreRefused) {
    struct Case {
        int field;
        Bytes bytes;
    } cases[] = {
        {PASS_ticks, {}},                 // not even its first run
        {PASS_ticks, {0, 0, 0}},          // a step of 0
        {PASS_ticks, {0, 5}},             // a step without its run
        {PASS_ticks, {0, 0x80, 0x80, 0x80, 0x80, 0x10, 0}},  // a step past 32 bits
        {PASS_word, {5, 0}},              // a run of none
        {PASS_word, {0x80}},              // a number cut off
        {PASS_quit, {3, 0}},              // a later run of none
        {PASS_touches, {0, 1, 4, 0, 0, 0}},   // phase 4
        {PASS_touches, {0, 0, 1, 0, 0, 5}},   // a pass of no touches written as one
        {PASS_touches, {0, 65, 1, 0, 0, 5}},  // more than a pass holds
        {PASS_touches, {0, 1, 1, 0x80, 0x80, 0x04, 0, 5}},  // x past 32767
        {PASS_calendar, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 6}},
        {PASS_touchScreen, {0, 5}},       // one pass short
        {PASS_touchScreen, {0, 7}},       // one pass more
    };
    for (const Case& c : cases) {
        Replay replay = replayOf(awkwardPasses());
        replay.streams[c.field] = c.bytes;
        EXPECT_EQ(decode(encodeReplay(replay)), REPLAY_DAMAGED) << replayStreamName(c.field);
    }
}

TEST(KeepFormat, FilesThatAreNoReplays) {
    char folder[] = "/tmp/pelmora-keep-format.XXXXXX";
    ASSERT_TRUE(mkdtemp(folder));
    std::string dir = folder;
    Replay replay;
    EXPECT_EQ(readReplayFile(dir + "/absent", &replay), REPLAY_ABSENT);
    EXPECT_EQ(readReplayFile(dir, &replay), REPLAY_UNREADABLE);
    Bytes big(REPLAY_MAX_FILE_BYTES + 1, 0);
    ASSERT_TRUE(writeWholeFile(dir + "/big", big));
    EXPECT_EQ(readReplayFile(dir + "/big", &replay), REPLAY_DAMAGED);
    ASSERT_TRUE(writeWholeFile(dir + "/good", encodeReplay(replayOf(awkwardPasses()))));
    EXPECT_EQ(readReplayFile(dir + "/good", &replay), REPLAY_READ);
    EXPECT_EQ(replay.header.passes, 6u);
    for (const char* name : {"/big", "/good"}) std::remove((dir + name).c_str());
    rmdir(folder);
}

class KeepCarry : public GameTest {};

// What a game carries in is refused, changing nothing, whenever a number of
// it is out of its range; every number off its default still fits.
TEST_F(KeepCarry, AStartThatDoesNotFitTheGameIsRefused) {
    GameCarry c;
    c.difficulty = 3;
    c.language = 2;
    c.volume = 112;
    c.texts = CARRY_KEYBOARD_TEXTS;
    c.menuSelection = 2;
    c.gatePress = 4294965800u;
    c.word = 1u << 13;
    c.comboRunning = c.comboVisible = c.comboFrame = 1;
    c.comboStep = 4294965000u;
    // A tap's B waiting on the menu while a finger drags on.
    c.touch = TouchCarry{1, 1, 3, 1, 2, 9, 5, 0, BTN_B, 4294965800u};
    ByteWriter written;
    gameCarryWrite(written, c);
    const std::size_t TOUCH_AT = 5 + 4 + 4 + 3 + 4;
    Bytes good = written.bytes;
    for (uint8_t tail : {0, 0, 0, 0, 0, 0, 0, 0, 1, 0}) good.push_back(tail);  // the loop's
    struct Case {
        std::size_t at;
        uint8_t value;
    } bad[] = {
        {0, 4},                 // difficulty
        {1, 3},                 // language
        {2, 100},               // volume off its steps
        {3, 4},                 // an unknown text
        {4, 3},                 // menu line
        {TOUCH_AT - 7, 2},      // the combo running neither
        {TOUCH_AT, 2},          // touch texts neither shown nor not
        {TOUCH_AT + 2, 6},      // a screen the touches do not know
        {TOUCH_AT + 5, 11},     // menu line 10
        {TOUCH_AT + 6, 200},    // a button past the last
        {TOUCH_AT + 7, 6},      // column 6
        {TOUCH_AT + 8, 255},    // column -1
        {good.size() - 2, 2},   // a pause neither waiting nor not
        {good.size() - 1, 65},  // more touches waiting than there is room for
    };
    for (const Case& b : bad) {
        Bytes changed = good;
        changed[b.at] = b.value;
        EXPECT_FALSE(loopCarryRestore(changed)) << "byte " << b.at;
        EXPECT_EQ(game.mode, MODE_TITLE) << "byte " << b.at;
    }
    EXPECT_FALSE(loopCarryRestore(Bytes(good.begin(), good.end() - 1)));
    Bytes longer = good;
    longer.push_back(0);
    EXPECT_FALSE(loopCarryRestore(longer));
    ASSERT_TRUE(loopCarryRestore(good));
    EXPECT_EQ(game.mode, MODE_MENU);
    EXPECT_EQ(game.menu.selection, 2);
    EXPECT_EQ(game.difficulty, 3);
    Bytes again;
    loopCarryWrite(&again);
    EXPECT_EQ(again, good);
}
