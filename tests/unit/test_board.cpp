// The rules of the well, on small text fixtures.
#include <gtest/gtest.h>

#include <random>

#include "support.h"

namespace {

using Board = GameTest;

struct SwapCase {
    const char* name;
    std::vector<std::string> before;  // lowest rows of the well
    int column, row;                  // the cursor's left cell
    std::vector<std::string> after;   // '*' where an explosion started
    unsigned score;
    int groups;
    int combo;
    std::vector<std::string> sounds;
};

std::vector<std::string> pops(int n, std::vector<std::string> first = {"swap"}) {
    first.insert(first.end(), n, "pop");
    return first;
}

class SwapRules : public GameTest, public ::testing::WithParamInterface<SwapCase> {};

TEST_P(SwapRules, SwapMatchesScoresAndSounds) {
    const SwapCase& c = GetParam();
    startPlaying(well(c.before));
    putCursor(c.column, c.row);
    game.swapAtCursor();
    EXPECT_EQ(wellText(), expectedWell(c.after));
    EXPECT_EQ(game.score, c.score);
    EXPECT_EQ(game.clearedGroups, c.groups);
    EXPECT_EQ(game.combo, c.combo);
    EXPECT_EQ(takeEvents(), c.sounds);
    EXPECT_EQ(simCheckInvariants(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Board, SwapRules,
    ::testing::Values(
        SwapCase{"LShape", {"4.....", "4.....", "414..."}, 1, 12,
                 {"*.....", "*.....", "**1..."}, 40, 1, 0, pops(4)},
        SwapCase{"TShape", {".3....", "33.3.."}, 2, 12, {".*....", "***..."}, 40, 1, 0, pops(4)},
        SwapCase{"Square", {"22....", "212..."}, 1, 12, {"**....", "**1..."}, 40, 1, 0, pops(4)},
        SwapCase{"OneSwapTwoGroups", {"4....1", "441411"}, 2, 12, {"*....*", "******"}, 80, 2, 0,
                 pops(8)},
        SwapCase{"FiveIsACombo", {"44....", "4414.."}, 2, 12, {"**....", "***1.."}, 50, 1, 1,
                 pops(5)},
        SwapCase{"ThreeIsNothing", {"4.....", "414..."}, 1, 12, {"4.....", "441..."}, 0, 0, 0,
                 {"swap"}},
        SwapCase{"TwoEmptyCellsAreSilent", {"1....."}, 2, 12, {"1....."}, 0, 0, 0, {}},
        SwapCase{"BlockIntoGapCountsWhereItLands", {"3.....", "2.....", "1....."}, 0, 10,
                 {".3....", "2.....", "1....."}, 0, 0, 0, {"swap"}},
        SwapCase{"EmptyAreaIsNotAGroup", {"....12", "....21"}, 0, 12, {"....12", "....21"}, 0,
                 0, 0, {}}),
    [](const ::testing::TestParamInfo<SwapCase>& p) { return p.param.name; });

TEST_F(Board, CountsOnlyEdgeNeighbours) {
    // Four fives touching only at corners are no group, wherever counting starts.
    startPlaying(well({"515...", "151...", "515..."}));
    game.chainCheck();
    EXPECT_EQ(wellText(), expectedWell({"515...", "151...", "515..."}));
    EXPECT_EQ(game.clearedGroups, 0);
}

TEST_F(Board, SwapIsRefusedOverAnExplosionAndDuringTheCountdown) {
    struct {
        const char* what;
        bool exploding, countdown;
        std::vector<std::string> after;  // '*' where the explosion runs
    } cases[] = {
        {"over an explosion", true, false, {"*2...."}},
        {"during the countdown", false, true, {"12...."}},
    };
    for (const auto& c : cases) {
        startPlaying(well({"12...."}));
        if (c.exploding) {
            game.board[0][12].explosionStage = 1;
            game.board[0][12].marked = 1;
        }
        game.countdownFreeze = c.countdown;
        game.combo = 1;
        putCursor(0, 12);
        game.swapAtCursor();
        EXPECT_EQ(game.combo, 0) << c.what;
        EXPECT_EQ(wellText(), expectedWell(c.after)) << c.what;
        EXPECT_TRUE(takeEvents().empty()) << c.what;
    }
}

TEST_F(Board, CursorOverTheWaitingRowIgnoresTheSwap) {
    startPlaying(well({"12...."}, "345012"));
    game.riseOffset = RISE_STEPS;
    game.cursorX = WELL_X;
    game.cursorY = CURSOR_MAX_Y;
    game.combo = 1;
    game.swapAtCursor();
    EXPECT_EQ(game.combo, 0);
    EXPECT_EQ(wellText(), expectedWell({"12...."}));
    EXPECT_TRUE(takeEvents().empty());
}

TEST_F(Board, EveryFourthGroupSpeedsUpToTwenty) {
    struct {
        int groupsBefore, speedBefore, speedAfter;
    } cases[] = {{3, 1, 2}, {2, 1, 1}, {7, 20, 20}, {11, 19, 20}};
    for (const auto& c : cases) {
        startPlaying(well({"4.....", "4.....", "414..."}));
        game.clearedGroups = c.groupsBefore;
        game.speed = c.speedBefore;
        putCursor(1, 12);
        game.swapAtCursor();
        EXPECT_EQ(game.speed, c.speedAfter) << "after group " << c.groupsBefore + 1;
    }
}

TEST_F(Board, CountFromAnExplodingBlockJoinsThreeTouchingBlocks) {
    startPlaying(well({"..4...", "444..."}));
    game.board[0][12].explosionStage = 2;
    game.board[0][12].marked = 1;
    game.score = 10;
    game.checkGroupAt(0, 12);
    EXPECT_EQ(wellText(), expectedWell({"..*...", "***..."}));
    EXPECT_EQ(game.score, 40u);
    EXPECT_EQ(game.clearedGroups, 1);
    EXPECT_EQ(game.board[0][12].explosionStage, 2);
}

TEST_F(Board, ClusterIsNotJoinedThroughAnExplodingBlock) {
    startPlaying(well({"444444"}));
    game.board[2][12].explosionStage = 3;
    game.board[2][12].marked = 1;
    game.checkGroupAt(0, 12);
    game.checkGroupAt(5, 12);
    EXPECT_EQ(wellText(), expectedWell({"44*444"}));
    EXPECT_EQ(game.clearedGroups, 0);
    // Started on the exploding block itself, the count does take in both sides.
    game.checkGroupAt(2, 12);
    EXPECT_EQ(wellText(), expectedWell({"******"}));
    EXPECT_EQ(game.clearedGroups, 1);
}

TEST_F(Board, GravityDropsOneRowPerFrameAndStacksAsOne) {
    startPlaying(well({"5.....", "4.....", ".....1", "....21", "1...32", "2.....", "....43"}));
    game.settleBoard();
    EXPECT_EQ(wellText(),
              expectedWell({"......", "5.....", "4.....", ".....1", "....21", "1...32", "2...43"}));
    game.settleBoard();
    game.settleBoard();
    EXPECT_EQ(wellText(),
              expectedWell({"......", "......", "......", "5....1", "4...21", "1...32", "2...43"}));
}

TEST_F(Board, ExplodingBlockFallsWithItsStage) {
    startPlaying(well({"3.....", "......", "1....."}));
    game.board[0][10].explosionStage = 4;
    game.board[0][10].marked = 1;
    game.settleBoard();
    EXPECT_EQ(game.board[0][11].explosionStage, 4);
    EXPECT_TRUE(game.board[0][11].marked);
    EXPECT_EQ(game.board[0][10].colour, COLOUR_EMPTY);
}

TEST_F(Board, ChainsWaitForLanding) {
    // The falling 2 completes a row of four only once it has landed.
    startPlaying(well({"2.....", ".222..", "1345.."}));
    game.settleBoard();
    EXPECT_EQ(game.clearedGroups, 0) << "no chain check while something fell";
    EXPECT_EQ(wellText(), expectedWell({"......", "2222..", "1345.."}));
    game.settleBoard();
    EXPECT_EQ(game.clearedGroups, 1);
    EXPECT_EQ(wellText(), expectedWell({"......", "****..", "1345.."}));
}

TEST_F(Board, ChainsWaitForTheComboTimer) {
    startPlaying(well({"......", "2222.."}));
    game.startAnimation(SHEET_COMBO_TIMER, 1, 0, 1, Game::comboEnd);
    game.settleBoard();
    EXPECT_EQ(game.clearedGroups, 0) << "held back while the combo timer runs";
    game.players[SHEET_COMBO_TIMER].running = 0;
    game.settleBoard();
    EXPECT_EQ(game.clearedGroups, 1);
    EXPECT_EQ(wellText(), expectedWell({"......", "****.."}));
}

TEST_F(Board, CountdownGroupsVanishSilentlyButStillCount) {
    startPlaying(well({"3333..", "012045"}));
    game.players[SHEET_COUNTDOWN].running = 1;
    game.clearedGroups = 3;
    game.chainCheck();
    EXPECT_EQ(wellText(), expectedWell({"......", "012045"}));
    EXPECT_EQ(game.clearedGroups, 4);
    EXPECT_EQ(game.speed, 2);
    EXPECT_EQ(game.score, 0u);
    EXPECT_TRUE(takeEvents().empty());
}

TEST_F(Board, ExplosionEmptiesAfterFiveDrawnFramesAndReleasesTheRise) {
    startPlaying(well({"4.....", "4.....", "414..."}));
    putCursor(1, 12);
    game.swapAtCursor();
    EXPECT_TRUE(game.riseBlocked);
    for (int frame = 0; frame < 5; ++frame) {
        game.completeExplosions();
        EXPECT_EQ(game.board[0][12].colour, 4) << "frame " << frame;
        game.renderFrame();
    }
    EXPECT_EQ(game.board[0][12].explosionStage, STAGE_DONE);
    game.completeExplosions();
    EXPECT_EQ(wellText(), expectedWell({"......", "......", "..1..."}));
    EXPECT_FALSE(game.riseBlocked);
}

TEST_F(Board, RiseCarriesTheCursor) {
    struct {
        int before, after;
    } cases[] = {{100, 99}, {34, 33}, {33, 48}, {32, 47}};
    for (const auto& c : cases) {
        startPlaying(well({"012345"}));
        game.cursorY = c.before;
        game.riseTick();
        EXPECT_EQ(game.cursorY, c.after) << "from " << c.before;
        EXPECT_EQ(game.riseOffset, 1);
    }
}

TEST_F(Board, SeventeenTicksBringOneRow) {
    startPlaying(well({"012345"}, "543210"));
    for (int tick = 0; tick < RISE_STEPS; ++tick) game.riseTick();
    EXPECT_EQ(game.riseOffset, 16);
    int cursorBeforePush = game.cursorY;
    game.riseTick();
    EXPECT_EQ(game.riseOffset, 0);
    EXPECT_EQ(game.cursorY, cursorBeforePush);
    EXPECT_EQ(wellText(), expectedWell({"012345", "543210"}));
    for (int column = 0; column < BOARD_COLUMNS; ++column)
        EXPECT_LT(game.nextRow[column].colour, COLOUR_COUNT);
}

TEST_F(Board, RiseStopsWhileBlockedFrozenOrOutsidePlay) {
    startPlaying(well({"012345"}));
    game.riseBlocked = 1;
    game.riseTick();
    game.riseBlocked = 0;
    game.frozen = 1;
    game.riseTick();
    game.frozen = 0;
    game.mode = MODE_MENU;
    game.riseTick();
    EXPECT_EQ(game.riseOffset, 0);
}

TEST_F(Board, PushIntoTheTopRowEndsTheGame) {
    startPlaying(well({"..1...", "..2...", "..3...", "..4...", "..5...", "..0...", "..1...",
                       "..2...", "..3...", "..4...", "..5...", "..0..."},
                      "111100"));
    game.riseOffset = RISE_STEPS;
    game.riseTick();
    EXPECT_TRUE(game.gameOver);
    EXPECT_TRUE(game.frozen);
    EXPECT_EQ(game.riseOffset, 0);
    // Row 1's block is lost, row 0 stays empty, the waiting row still enters
    // and, the game being over, forms no group.
    EXPECT_EQ(wellText(), expectedWell({"..2...", "..3...", "..4...", "..5...", "..0...", "..1...",
                                        "..2...", "..3...", "..4...", "..5...", "..0...",
                                        "111100"}));
    EXPECT_EQ(game.clearedGroups, 0);
    EXPECT_EQ(takeEvents("music"), std::vector<std::string>{"data/music/gameover.ogg"});
}

TEST_F(Board, PushCarriesExplosionsWithTheirBlocks) {
    // One explosion ends and releases the rise while another still runs.
    startPlaying(well({"......", "2.....", "1....."}, "345345"));
    game.board[0][11].explosionStage = 3;
    game.board[0][11].marked = 1;
    game.riseOffset = RISE_STEPS;
    game.riseTick();
    EXPECT_EQ(game.board[0][10].explosionStage, 3);
    EXPECT_TRUE(game.board[0][10].marked);
    EXPECT_EQ(game.board[0][11].explosionStage, 0);
    EXPECT_FALSE(game.board[0][11].marked);
    EXPECT_EQ(game.board[0][12].explosionStage, 0);
    EXPECT_EQ(simCheckInvariants(), "");
}

TEST_F(Board, InstantRaise) {
    struct {
        const char* what;
        int riseOffset;                  // before; after, 0 or left alone
        bool exploding, countdown;       // a block of the well explodes; the countdown runs
        std::vector<std::string> after;  // lowest rows of the well
        int cursorY;                     // after, from 134
    } cases[] = {
        {"from rest: sixteen steps, then the push", 0, false, false, {"012345", "345012"}, 118},
        {"part-way: six steps, then the push", 10, false, false, {"012345", "345012"}, 128},
        {"refused while a block explodes", 10, true, false, {"*12345"}, 134},
        {"refused during the countdown", 10, false, true, {"012345"}, 134},
    };
    for (const auto& c : cases) {
        startPlaying(well({"012345"}, "345012"));
        game.riseOffset = c.riseOffset;
        game.cursorY = 134;
        if (c.exploding) {
            game.board[0][12].explosionStage = 1;
            game.board[0][12].marked = 1;
        }
        game.countdownFreeze = c.countdown;
        bool refused = c.exploding || c.countdown;
        game.instantRaise();
        EXPECT_EQ(game.riseOffset, refused ? c.riseOffset : 0) << c.what;
        EXPECT_EQ(game.cursorY, c.cursorY) << c.what;
        EXPECT_EQ(wellText(), expectedWell(c.after)) << c.what;
    }
}

TEST_F(Board, NoMatchingOutsidePlay) {
    // The well keeps its contents after a game; the title screen must not
    // explode what the last push left.
    startPlaying(well({"2222.."}));
    game.setMode(MODE_TITLE);
    simTakeEvents();
    game.settleBoard();
    EXPECT_EQ(wellText(), expectedWell({"2222.."}));
    EXPECT_TRUE(takeEvents().empty());
}

TEST_F(Board, NewBoardFillsByDifficulty) {
    for (int difficulty = 0; difficulty < 4; ++difficulty) {
        game.difficulty = difficulty;
        game.cursorX = CURSOR_MAX_X;  // away from the start, which newBoard must put back
        game.cursorY = CURSOR_MIN_Y;
        game.newBoard();
        for (int row = 0; row < BOARD_ROWS; ++row) {
            bool filled = row >= BOARD_ROWS - 3 - difficulty;
            for (int column = 0; column < BOARD_COLUMNS; ++column)
                EXPECT_EQ(game.board[column][row].colour != COLOUR_EMPTY, filled)
                    << "difficulty " << difficulty << " row " << row;
        }
        for (const Cell& cell : game.nextRow) EXPECT_LT(cell.colour, COLOUR_COUNT);
        EXPECT_EQ(game.cursorX, CURSOR_START_X);
        EXPECT_EQ(game.cursorY, CURSOR_START_Y);
    }
}

TEST_F(Board, RandomPlayKeepsTheInvariants) {
    std::mt19937 random(12345);
    game.difficulty = 3;
    startPlaying(well({"012345"}));
    game.newBoard();
    Game::countdownEnd();
    for (long frame = 0; frame < 100000; ++frame) {
        if (game.gameOver) {
            game.newBoard();
            Game::countdownEnd();
        }
        switch (random() % 8) {
        case 0:
            game.cursorX = WELL_X + CELL_SIZE * static_cast<int>(random() % 5);
            game.swapAtCursor();
            break;
        case 1:
            if (random() % 16 == 0) game.instantRaise();
            break;
        case 2: game.riseTick(); break;
        case 3:
            if (random() % 64 == 0) game.players[SHEET_COMBO_TIMER].running = 0;
            break;
        case 4: {
            int y = game.cursorY + (random() % 2 ? CELL_SIZE : -CELL_SIZE);
            if (y >= CURSOR_MIN_Y && y <= CURSOR_MAX_Y) game.cursorY = y;
            break;
        }
        default: break;
        }
        game.completeExplosions();
        game.settleBoard();
        // What drawing the frame does to the well.
        for (auto& column : game.board)
            for (Cell& cell : column) game.advanceExplosion(cell);
        std::string broken = simCheckInvariants();
        ASSERT_EQ(broken, "") << "frame " << frame;
    }
}

}  // namespace
