// A game recorded on the simulated platform as the desktop records one, with
// an uneven clock, several passes in one millisecond, the combo timer running
// on from before the game and every kind of press; pelmora-sim --replay then
// reaches its score and state, and a replay the game does not fit is caught.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "input/touch.h"
#include "keep/keep.h"
#include "keep/keep_file.h"
#include "keep/keep_game.h"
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

    LoopStamps stamps;
    uint32_t tick = 4294960000u;  // the clock wraps during the game
    uint32_t seed = 7;
};

// Runs pelmora-sim --replay on the replay; answers its output and status.
std::string replayed(const Replay& replay, int* status) {
    char name[] = "/tmp/pelmora-replay.XXXXXX";
    int fd = mkstemp(name);
    close(fd);
    EXPECT_TRUE(writeWholeFile(name, encodeReplay(replay)));
    std::string command = std::string(PELMORA_RUN_SIM_PATH) + " --replay " + name;
    std::FILE* out = popen(command.c_str(), "r");
    std::string text;
    char buffer[4096];
    while (std::size_t got = std::fread(buffer, 1, sizeof buffer, out)) text.append(buffer, got);
    *status = WEXITSTATUS(pclose(out));
    std::remove(name);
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
    EXPECT_EQ(recorded.header.start.difficulty, 2);
    EXPECT_EQ(recorded.header.start.comboRunning, 1);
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
    } cases[] = {{"a score not reached", recorded}, {"a press lost", recorded},
                 {"an end not reached", recorded}};
    cases[0].replay.header.score += 10;
    cases[1].replay.streams[STREAM_WORDS].erase(cases[1].replay.streams[STREAM_WORDS].begin() + 2,
                                                cases[1].replay.streams[STREAM_WORDS].begin() + 4);
    cases[2].replay.header.passes -= 1;
    for (const Case& c : cases) {
        out = replayed(c.replay, &status);
        EXPECT_EQ(status, 1) << c.what << "\n" << out;
        EXPECT_NE(out.find("@replay differs: "), std::string::npos) << c.what << "\n" << out;
    }
}

TEST_F(KeepReplay, AnotherVersionsReplayIsRefusedUnplayed) {
    Replay other;
    other.header.gameVersion = "0.9.1";
    LoopStamps before = stamps;
    EXPECT_EQ(keepStartReplay(other, &stamps, nullptr),
              std::string("was recorded by Pelmora 0.9.1, not by this version (") +
                  KEEP_GAME_VERSION + ")");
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
    KeepStart captured = keepCaptureStart();
    EXPECT_EQ(captured.flags, KEEP_KEYBOARD_TEXTS | KEEP_TOUCH_TEXTS);
    EXPECT_EQ(captured.comboStep, 5000u);

    resetGame();
    keepApplyStart(captured);
    EXPECT_TRUE(keepCaptureStart() == captured);
    EXPECT_EQ(game.mode, MODE_MENU);
    EXPECT_STREQ(game.menu.entries[1].label, textTable[1][TXT_START_GAME]);
    EXPECT_STREQ(textTable[1][TXT_PRESS_START], textTable[1][TXT_TAP_TO_RESUME]);
    EXPECT_EQ(game.buttonDevice->state[BTN_B], 1);
    EXPECT_EQ(game.players[SHEET_COMBO_TIMER].onEnd, &Game::comboEnd);
    EXPECT_TRUE(touchSave() == captured.touch);
}
