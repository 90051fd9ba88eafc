// The replay file: what is written reads back the same, answer for answer,
// and every damage, truncation and other version is refused, never read.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "input/buttons.h"
#include "keep/keep_file.h"
#include "keep/keep_streams.h"
#include "keep/replay.h"

namespace {

// Answers of every kind, with the awkward ones: a tick wrapping past 2^32,
// a delta of a whole 2^32 - 1, long runs, a calendar going back, touches
// off the screen, flags starting true.
struct Answers {
    std::vector<uint32_t> ticks = {4294967000u, 4294967000u, 5, 5, 5, 6, 4, 4, 4294967295u};
    std::vector<uint32_t> words = {0, 0, 0, 1u << 13, 1u << 13, 0, 0xFFFFFFFFu, 0};
    std::vector<int64_t> calendar = {1000000000, 999999999, -5, INT64_MAX};
    std::vector<bool> quit = {false, false, false, true};
    std::vector<bool> pause = {true, true, false, true};
    std::vector<bool> screen = {false, false, true, true};
    std::vector<KeepTouch> touches = {{0, 0, 0}, {-40, 300, 1}, {0, 0, 0}, {0, 0, 0},
                                      {319, 239, 2}, {319, 239, 3}};
};

Replay replayOf(const Answers& a) {
    Replay replay;
    ReplayHeader& h = replay.header;
    h.gameVersion = "1.0.0";
    h.start.difficulty = 3;
    h.start.language = 2;
    h.start.volume = 112;
    h.start.flags = KEEP_KEYBOARD_TEXTS;
    h.start.menuSelection = 2;
    h.start.tickBase = 4294966000u;
    h.start.logicStamp = 4294965990u;
    h.start.riseStamp = 4294965500u;
    h.start.gatePress = 4294965800u;
    h.start.word = 1u << 13;
    h.start.comboRunning = 1;
    h.start.comboVisible = 1;
    h.start.comboFrame = 1;
    h.start.comboStep = 4294965000u;
    // A tap's B waiting on the menu while a finger drags on: every field off its default.
    h.start.touch = TouchCarry{1, 1, 3, 1, 2, 9, 5, 0, BTN_B, 4294965800u};
    h.endKind = REPLAY_END_QUIT;
    h.date = -1;
    h.score = 4294967290u;
    h.digest = 0xDEADBEEF;
    h.passes = 77;
    TickWriter ticks(h.start.tickBase);
    for (uint32_t t : a.ticks) ticks.add(t);
    WordWriter words;
    for (uint32_t w : a.words) words.add(w);
    CalendarWriter calendar;
    for (int64_t c : a.calendar) calendar.add(c);
    FlagWriter quit, pause, screen;
    for (bool q : a.quit) quit.add(q);
    for (bool p : a.pause) pause.add(p);
    for (bool s : a.screen) screen.add(s);
    TouchWriter touches;
    for (const KeepTouch& t : a.touches) touches.add(t.phase != 0, t);
    replay.streams[STREAM_TICKS] = ticks.finish();
    replay.streams[STREAM_WORDS] = words.finish();
    replay.streams[STREAM_CALENDAR] = calendar.finish();
    replay.streams[STREAM_QUIT] = quit.finish();
    replay.streams[STREAM_PAUSE] = pause.finish();
    replay.streams[STREAM_TOUCHES] = touches.finish();
    replay.streams[STREAM_TOUCH_SCREEN] = screen.finish();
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
const std::size_t PASSES_AT = DIFFICULTY_AT + 6 + 8 + 4 + 4;
const std::size_t TOUCH_AT = PASSES_AT + 4 + 4 * 5 + 3 + 4;

}  // namespace

TEST(KeepFormat, EveryAnswerReadsBackInOrder) {
    Answers a;
    Bytes bytes = encodeReplay(replayOf(a));
    Replay read;
    ASSERT_EQ(decodeReplay(bytes.data(), bytes.size(), &read), REPLAY_READ);
    Replay written = replayOf(a);
    EXPECT_EQ(read.header.gameVersion, "1.0.0");
    EXPECT_TRUE(read.header.start == written.header.start);
    EXPECT_EQ(read.header.endKind, REPLAY_END_QUIT);
    EXPECT_EQ(read.header.date, -1);
    EXPECT_EQ(read.header.score, 4294967290u);
    EXPECT_EQ(read.header.digest, 0xDEADBEEFu);
    EXPECT_EQ(read.header.passes, 77u);

    using K = StreamReader::Kind;
    StreamReader ticks(K::TICKS, &read.streams[STREAM_TICKS], read.header.start.tickBase);
    for (uint32_t t : a.ticks) {
        uint32_t got = 0;
        ASSERT_TRUE(ticks.nextTick(&got));
        EXPECT_EQ(got, t);
    }
    StreamReader words(K::WORDS, &read.streams[STREAM_WORDS], 0);
    for (uint32_t w : a.words) {
        uint32_t got = 1;
        ASSERT_TRUE(words.nextWord(&got));
        EXPECT_EQ(got, w);
    }
    StreamReader calendar(K::CALENDAR, &read.streams[STREAM_CALENDAR], 0);
    for (int64_t c : a.calendar) {
        int64_t got = 0;
        ASSERT_TRUE(calendar.nextCalendar(&got));
        EXPECT_EQ(got, c);
    }
    StreamReader quit(K::FLAGS, &read.streams[STREAM_QUIT], 0);
    StreamReader pause(K::FLAGS, &read.streams[STREAM_PAUSE], 0);
    StreamReader screen(K::FLAGS, &read.streams[STREAM_TOUCH_SCREEN], 0);
    for (std::size_t i = 0; i < a.quit.size(); ++i) {
        bool q = !a.quit[i], p = !a.pause[i], s = !a.screen[i];
        ASSERT_TRUE(quit.nextFlag(&q) && pause.nextFlag(&p) && screen.nextFlag(&s));
        EXPECT_EQ(q, a.quit[i]);
        EXPECT_EQ(p, a.pause[i]);
        EXPECT_EQ(s, a.screen[i]);
    }
    StreamReader touches(K::TOUCHES, &read.streams[STREAM_TOUCHES], 0);
    for (const KeepTouch& t : a.touches) {
        bool got = t.phase == 0;
        KeepTouch point = {0, 0, 0};
        ASSERT_TRUE(touches.nextTouch(&got, &point));
        EXPECT_EQ(got, t.phase != 0);
        if (got) {
            EXPECT_TRUE(point.x == t.x && point.y == t.y && point.phase == t.phase);
        }
    }
    // Each stream ends where the game's answers ended.
    uint32_t tick = 0;
    int64_t second = 0;
    bool flag = false;
    KeepTouch point = {0, 0, 0};
    EXPECT_FALSE(ticks.nextTick(&tick) || words.nextWord(&tick) ||
                 calendar.nextCalendar(&second) || quit.nextFlag(&flag) ||
                 pause.nextFlag(&flag) || screen.nextFlag(&flag) ||
                 touches.nextTouch(&flag, &point));
}

TEST(KeepFormat, ARunCostsOneNumberHoweverLong) {
    TickWriter ticks(0);
    WordWriter words;
    for (int i = 0; i < 100000; ++i) {
        ticks.add(7);
        words.add(1u << 13);
    }
    EXPECT_LE(ticks.finish().size(), 5u);
    EXPECT_LE(words.finish().size(), 6u);
}

TEST(KeepFormat, DamageTruncationAndOtherVersionsAreRefused) {
    Bytes good = encodeReplay(replayOf(Answers()));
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
        {8, 1, REPLAY_OTHER_FORMAT},   // format 1, without the touches
        {8, 3, REPLAY_OTHER_FORMAT},
        {8, 0, REPLAY_OTHER_FORMAT},
        {DIFFICULTY_AT, 4, REPLAY_DAMAGED},
        {DIFFICULTY_AT + 1, 3, REPLAY_DAMAGED},      // language
        {DIFFICULTY_AT + 2, 100, REPLAY_DAMAGED},    // volume off its steps
        {DIFFICULTY_AT + 3, 4, REPLAY_DAMAGED},      // an unknown flag
        {DIFFICULTY_AT + 5, 3, REPLAY_DAMAGED},      // end
        {PASSES_AT, 0, REPLAY_DAMAGED},              // passes 77 to 0
        {PASSES_AT + 3, 2, REPLAY_DAMAGED},          // past 2^24
        {DIFFICULTY_AT - 5, 7, REPLAY_DAMAGED},      // a version that is no text
        {TOUCH_AT, 2, REPLAY_DAMAGED},               // touch texts neither shown nor not
        {TOUCH_AT + 2, 6, REPLAY_DAMAGED},           // a screen the touches do not know
        {TOUCH_AT + 5, 11, REPLAY_DAMAGED},          // menu line 10
        {TOUCH_AT + 6, 200, REPLAY_DAMAGED},         // a button past the last
        {TOUCH_AT + 7, 6, REPLAY_DAMAGED},           // column 6
        {TOUCH_AT + 8, 255, REPLAY_DAMAGED},         // column -1
        {TOUCH_AT + 6, 0, REPLAY_READ},              // no tap waiting: still a start
    };
    for (const Case& c : cases) {
        Bytes changed = good;
        changed[c.at] = c.value;
        EXPECT_EQ(decode(resealed(changed)), c.read) << "byte " << c.at;
    }
}

TEST(KeepFormat, StreamsThatNoGameGivesAreRefused) {
    Answers a;
    struct Case {
        int stream;
        Bytes bytes;
    } cases[] = {
        {STREAM_TICKS, {}},                 // not even its first run
        {STREAM_TICKS, {0, 0, 0}},          // a delta of 0
        {STREAM_TICKS, {0, 5}},             // a delta without its run
        {STREAM_TICKS, {0, 0x80, 0x80, 0x80, 0x80, 0x10, 0}},  // a delta past 32 bits
        {STREAM_WORDS, {5, 0}},             // a run of none
        {STREAM_WORDS, {0x80}},             // a number cut off
        {STREAM_QUIT, {3, 0}},              // a later run of none
        {STREAM_TOUCHES, {0, 4, 0, 0, 0}},  // phase 4
        {STREAM_TOUCHES, {0, 1, 0x80, 0x80, 0x04, 0, 0}},  // x past 32767
        {STREAM_CALENDAR, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (const Case& c : cases) {
        Replay replay = replayOf(a);
        replay.streams[c.stream] = c.bytes;
        EXPECT_EQ(decode(encodeReplay(replay)), REPLAY_DAMAGED) << "stream " << c.stream;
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
    ASSERT_TRUE(writeWholeFile(dir + "/good", encodeReplay(replayOf(Answers()))));
    EXPECT_EQ(readReplayFile(dir + "/good", &replay), REPLAY_READ);
    EXPECT_EQ(replay.header.passes, 77u);
    for (const char* name : {"/big", "/good"}) std::remove((dir + name).c_str());
    rmdir(folder);
}
