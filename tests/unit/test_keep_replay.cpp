// A game recorded on the simulated platform as the desktop records one, with
// an uneven clock, several passes in one millisecond, the combo timer running
// on from before the game and every kind of press; pelmora-sim --replay then
// reaches its score and state, and a replay the game does not fit is caught.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/carry.h"
#include "input/touch.h"
#include "keep/keep.h"
#include "keep/keep_file.h"
#include "loop/loop.h"
#include "loop/loop_replay.h"
#include "support.h"

namespace {

Replay recorded;
int finishedGames = 0;

void grab(const Replay& replay) {
    recorded = replay;
    ++finishedGames;
}

class KeepReplay : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        stamps = LoopStamps{};
    }
    void TearDown() override { keepStop(); }

    // Passes until `ms` have gone by, the clock moving 0 to 9 ms a pass.
    void run(uint32_t ms) {
        for (uint32_t end = tick + ms; static_cast<int32_t>(end - tick) > 0;) {
            simSetTicks(tick);
            mainLoopPass(stamps);
            seed = seed * 1103515245u + 12345u;
            tick += (seed >> 16) % 10;
        }
    }
    // Held for `frames` logic frames (a direction moves on each), then let go.
    void press(int bit, int frames = 1) {
        simSetButtons(1u << bit);
        for (int seen = 0; seen < frames;) {
            uint32_t before = stamps.logic;
            run(1);
            if (stamps.logic != before) ++seen;
        }
        simSetButtons(0);
        run(230);
    }

    LoopStamps& stamps = loopStamps();  // a kept game starts from the program's
    uint32_t tick = 4294960000u;  // the clock wraps during the game
    uint32_t seed = 7;
};

// Runs pelmora-sim --replay on the replay; answers its output and status.
std::string written(const Replay& replay) {
    char name[] = "/tmp/pelmora-replay.XXXXXX";
    int fd = mkstemp(name);
    close(fd);
    EXPECT_TRUE(writeWholeFile(name, encodeReplay(replay)));
    return name;
}

// The replay with every press after the starting pass's taken out.
Replay withThePressesLost(Replay replay) {
    Bytes& stream = replay.streams[PASS_word];
    StreamReader words(STREAM_WORDS, &stream);
    StreamWriter lost(STREAM_WORDS);
    for (int64_t word = 0; words.next(&word);) lost.add(words.given == 1 ? word : 0);
    stream = lost.finish();
    return replay;
}

std::string replayed(const Replay& replay, int* status) {
    std::string name = written(replay);
    std::string command = std::string(PELMORA_RUN_SIM_PATH) + " --replay " + name;
    std::FILE* out = popen(command.c_str(), "r");
    std::string text;
    char buffer[4096];
    while (std::size_t got = std::fread(buffer, 1, sizeof buffer, out)) text.append(buffer, got);
    *status = WEXITSTATUS(pclose(out));
    std::remove(name.c_str());
    return text;
}

}  // namespace

TEST_F(KeepReplay, PelmoraSimReachesARecordedGamesEnd) {
    finishedGames = 0;
    keepRecordGames(grab, nullptr);
    simSetCalendar(1700000000);
    run(2000);
    game.difficulty = 2;
    game.startAnimation(SHEET_COMBO_TIMER, 1, 0, 1, Game::comboEnd);  // from a game before
    press(BIT_B);  // the title
    press(BIT_B);  // Endless mode
    press(BIT_DOWN);
    press(BIT_B);  // Start Game
    EXPECT_EQ(game.mode, MODE_PLAY);
    run(3200);
    const int moves[] = {BIT_LEFT, BIT_B, BIT_UP, BIT_B, BIT_RIGHT, BIT_RIGHT, BIT_B, BIT_DOWN,
                         BIT_B, BIT_L, BIT_VOLDOWN, BIT_UPLEFT, BIT_B, BIT_DOWNRIGHT, BIT_B};
    for (int round = 0; round < 6; ++round)
        for (int bit : moves) press(bit, 1 + round % 3);
    press(BIT_START);
    run(700);
    press(BIT_START);
    for (int i = 0; i < 40 && !game.gameOver; ++i) press(BIT_R);
    ASSERT_TRUE(game.gameOver);
    run(500);
    press(BIT_B);  // back to the title: the game ends here
    ASSERT_EQ(finishedGames, 1);
    uint32_t score = game.score;
    EXPECT_GT(score, 0u) << "no group was made";
    EXPECT_EQ(recorded.header.score, score);
    EXPECT_EQ(recorded.header.difficulty, 2);
    ByteReader carry(recorded.header.carry.data(), recorded.header.carry.size());
    GameCarry start;
    ASSERT_TRUE(gameCarryRead(carry, &start));
    EXPECT_EQ(start.comboRunning, 1);
    EXPECT_EQ(recorded.header.endKind, REPLAY_END_LEFT_PLAY);

    int status = -1;
    std::string out = replayed(recorded, &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("@replay reached score " + std::to_string(score) + "\n"),
              std::string::npos) << out;
    EXPECT_NE(out.find("@state mode=PLAY score=" + std::to_string(score) + " "),
              std::string::npos) << out;
    EXPECT_NE(out.find("gameOver=1"), std::string::npos) << out;

    // A replay the game does not fit: a press taken out, or another end.
    struct Case {
        const char* what;
        Replay replay;
    } cases[] = {{"a score not reached", recorded}, {"the presses lost", recorded},
                 {"an end not reached", recorded}};
    cases[0].replay.header.score += 10;
    cases[1].replay = withThePressesLost(recorded);
    ASSERT_NE(cases[1].replay.streams[PASS_word], recorded.streams[PASS_word]);
    // The last pass, which left play, not played.
    for (int i = 0; i < PASS_FIELD_COUNT; ++i) {
        Bytes& stream = cases[2].replay.streams[i];
        StreamReader reader(replayStreamKind(i), &stream);
        StreamWriter shorter(replayStreamKind(i));
        int64_t value = 0;
        PassTouches touches;
        for (uint32_t n = 1; n < recorded.header.passes; ++n) {
            if (i == PASS_touches) reader.next(&touches), shorter.add(touches);
            else reader.next(&value), shorter.add(value);
        }
        stream = shorter.finish();
    }
    cases[2].replay.header.passes -= 1;
    for (const Case& c : cases) {
        out = replayed(c.replay, &status);
        EXPECT_EQ(status, 1) << c.what << "\n" << out;
        EXPECT_NE(out.find("@replay differs: "), std::string::npos) << c.what << "\n" << out;
    }
}

TEST_F(KeepReplay, AnotherVersionsReplayIsRefusedUnplayed) {
    std::string name = written(onePassReplay("0.9.1"));
    LoopStamps before = stamps;
    EXPECT_EQ(loopLoadReplay(name), std::string("was recorded by Pelmora 0.9.1, not by this "
                                                "version (") + KEEP_GAME_VERSION + ")");
    EXPECT_NE(loopStartReplay(nullptr), "");
    std::remove(name.c_str());
    EXPECT_FALSE(keepReplaying());
    EXPECT_EQ(game.mode, MODE_TITLE);
    EXPECT_EQ(stamps.logic, before.logic);
}

TEST_F(KeepReplay, AStartIsSetAgainAsCaptured) {
    game.language = LANGUAGE_GERMAN;
    game.difficulty = 3;
    game.volume = 32;
    useKeyboardTexts();
    useTouchTexts();
    game.setMode(MODE_MENU);
    Game::showEndlessMenu();
    game.menu.selection = 2;
    game.buttonDevice->lastPress = 123456;
    game.buttonDevice->rawWord = 1u << BIT_B;
    simSetTicks(5000);
    game.startAnimation(SHEET_COMBO_TIMER, 1, 0, 1, Game::comboEnd);
    game.sheets[SHEET_COMBO_TIMER].currentFrame = 1;
    // The finger that chose Start Game is still down, its B waiting for the gate.
    ASSERT_TRUE(touchRestore(TouchCarry{1, 1, 2, 0, 2, 1, 0, 0, BTN_B, 123456}));
    GameCarry captured = gameCarrySave();
    EXPECT_EQ(captured.texts, CARRY_KEYBOARD_TEXTS | CARRY_TOUCH_TEXTS);
    EXPECT_EQ(captured.comboStep, 5000u);
    ByteWriter before, after;
    gameCarryWrite(before, captured);

    resetGame();
    ASSERT_TRUE(gameCarryRestore(captured));
    gameCarryWrite(after, gameCarrySave());
    EXPECT_EQ(after.bytes, before.bytes);
    EXPECT_EQ(game.mode, MODE_MENU);
    EXPECT_STREQ(game.menu.entries[1].label, textTable[1][TXT_START_GAME]);
    EXPECT_STREQ(textTable[1][TXT_PRESS_START], textTable[1][TXT_TAP_TO_RESUME]);
    EXPECT_EQ(game.buttonDevice->state[BTN_B], 1);
    EXPECT_EQ(game.players[SHEET_COMBO_TIMER].onEnd, &Game::comboEnd);
    EXPECT_TRUE(touchSave() == captured.touch);
}
