// What a touch means: the well's geometry under a finger, taps on every
// screen, drags through the swap's gate, and the queue the platforms keep.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "input/touch.h"
#include "loop/touch_queue.h"
#include "support.h"

namespace {

const uint32_t START = 10000;  // ms; far past the gate's first 200 ms

class Touch : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        simSetTicks(START);
    }

    // Logic frames 16 ms apart, as the main loop runs them, without the rise.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            simSetTicks(platformTicks() + 16);
            game.pollEvents();
            game.updateFrame();
            game.settleBoard();
        }
    }

    void tap(int x, int y) {
        simTouch(TOUCH_DOWN, x, y);
        simTouch(TOUCH_UP, x, y);
        frames(1);
    }

    // In play on `rows`, with every press long past.
    void play(const std::vector<std::string>& rows) {
        startPlaying(well(rows));
        game.buttonDevice->lastPress = platformTicks() - 1000;
    }
};

// The centre of a cell as the well draws it, with the stack risen.
int cellX(int column) { return WELL_X + CELL_SIZE * column + CELL_SIZE / 2; }
int cellY(int row) { return WELL_Y + CELL_SIZE * row - game.riseOffset + CELL_SIZE / 2; }

TEST(TouchGeometry, CellsUnderTheFingerWithTheStackRisen) {
    struct {
        int x, y, rise;
        bool hit;
        int column, row, cursorX, cursorY;
    } cases[] = {
        {112, 32, 0, true, 0, 0, 112, 32},      // the well's top left pixel
        {207, 239, 0, true, 5, 12, 176, 224},   // its bottom right pixel
        {111, 100, 0, false, 0, 0, 0, 0},       // left of the well
        {208, 100, 0, false, 0, 0, 0, 0},       // right of it, the panel's side
        {150, 31, 0, false, 0, 0, 0, 0},        // the spikes
        {150, 240, 0, false, 0, 0, 0, 0},       // below the screen
        // Risen 5 px: row 0 ends at y 42, and the cursor never goes above
        // the top edge, so it takes row 1.
        {130, 42, 5, true, 1, 0, 112, 43},
        {130, 43, 5, true, 1, 1, 112, 43},
        {130, 224, 5, true, 1, 12, 112, 219},
        {130, 235, 5, true, 1, 13, 0, 0},       // the waiting row is no part of the well
        {140, 234, 5, true, 1, 12, 128, 219},   // the cell's right half
        // Risen all 16 px, just before the push.
        {130, 223, 16, true, 1, 12, 112, 208},
        {130, 224, 16, true, 1, 13, 0, 0},
        {130, 32, 16, true, 1, 1, 112, 32},
    };
    for (const auto& c : cases) {
        int column = -1, row = -1;
        bool hit = touchedCell(c.x, c.y, c.rise, &column, &row);
        std::string where = std::to_string(c.x) + "," + std::to_string(c.y) + " risen " +
                            std::to_string(c.rise);
        if (!c.hit || c.row >= BOARD_ROWS) {
            EXPECT_FALSE(hit) << where;
            continue;
        }
        ASSERT_TRUE(hit) << where;
        EXPECT_EQ(column, c.column) << where;
        EXPECT_EQ(row, c.row) << where;
        CursorPlace place = cursorPlaceFor(column, row, c.x, c.rise);
        EXPECT_EQ(place.x, c.cursorX) << where;
        EXPECT_EQ(place.y, c.cursorY) << where;
    }
}

// Over every pixel of every row and rise: the place holds the touched cell
// (but on row 0 of a risen stack), lies where the buttons can bring the
// cursor, and is the nearest of the five to the finger.
TEST(TouchGeometry, TheNearestOfTheFivePlacesHoldingTheCell) {
    for (int rise = 0; rise <= RISE_STEPS; ++rise) {
        for (int y = WELL_Y; y < SCREEN_HEIGHT; ++y) {
            for (int x = WELL_X; x < WELL_X + BOARD_COLUMNS * CELL_SIZE; ++x) {
                int column, row;
                if (!touchedCell(x, y, rise, &column, &row)) continue;
                CursorPlace place = cursorPlaceFor(column, row, x, rise);
                int left = (place.x - WELL_X) / CELL_SIZE;
                int placeRow = (place.y + rise - WELL_Y) / CELL_SIZE;
                ASSERT_TRUE(left == column || left + 1 == column) << x << "," << y;
                ASSERT_EQ(placeRow, row == 0 && rise > 0 ? 1 : row) << x << "," << y;
                ASSERT_GE(place.y, CURSOR_MIN_Y);
                ASSERT_LE(place.y, CURSOR_MAX_Y);
                int centre = place.x + CELL_SIZE;
                for (int other = std::max(0, column - 1); other <= std::min(4, column); ++other)
                    ASSERT_LE(std::abs(centre - x),
                              std::abs(WELL_X + CELL_SIZE * other + CELL_SIZE - x))
                        << x << "," << y;
            }
        }
    }
}

TEST(TouchGeometry, ADragPullsToTheColumnUnderTheFingerOrTheEdge) {
    struct {
        int x, column;
    } cases[] = {{-50, 0}, {0, 0}, {111, 0}, {112, 0}, {127, 0}, {128, 1},
                 {160, 3}, {207, 5}, {208, 5}, {319, 5}, {400, 5}};
    for (const auto& c : cases) EXPECT_EQ(dragColumnAt(c.x), c.column) << "x " << c.x;
}

TEST(TouchQueueRules, WhenFullTheOldestMoveGivesWayNeverADownOrUp) {
    TouchQueue queue;
    ASSERT_TRUE(queue.put({1, 0, TOUCH_DOWN}));
    for (int i = 0; i < TouchQueue::CAPACITY - 2; ++i)
        ASSERT_TRUE(queue.put({static_cast<int16_t>(10 + i), 0, TOUCH_MOVE}));
    ASSERT_TRUE(queue.put({2, 0, TOUCH_UP}));
    ASSERT_TRUE(queue.put({3, 0, TOUCH_DOWN}));  // the move at x 10 gives way
    TouchPoint point;
    ASSERT_TRUE(queue.take(&point));
    EXPECT_EQ(point.phase, TOUCH_DOWN);
    ASSERT_TRUE(queue.take(&point));
    EXPECT_EQ(point.x, 11);
    EXPECT_EQ(queue.size(), TouchQueue::CAPACITY - 2);

    TouchQueue taps;
    for (int i = 0; i < TouchQueue::CAPACITY; ++i)
        ASSERT_TRUE(taps.put({0, 0, static_cast<uint8_t>(i % 2 ? TOUCH_UP : TOUCH_DOWN)}));
    EXPECT_FALSE(taps.put({0, 0, TOUCH_MOVE}));
    EXPECT_FALSE(taps.put({0, 0, TOUCH_DOWN}));
    EXPECT_EQ(taps.size(), TouchQueue::CAPACITY);
}

// A tap on each kind of place, and what it leads to.
TEST_F(Touch, TapsOnEachScreen) {
    EXPECT_FALSE(platformHasTouch());
    tap(-1, 100);  // off the screen: nothing, though the screen now takes touches
    EXPECT_EQ(game.mode, MODE_TITLE);
    EXPECT_STREQ(game.text(TXT_PRESS_B), "Tap the screen");
    tap(300, 230);
    EXPECT_EQ(game.mode, MODE_MENU);
    EXPECT_EQ(takeEvents(), std::vector<std::string>{"ding"});

    struct {
        const char* what;
        void (*build)();
        int x, y;
        int selection, count;  // after the tap; count 0: play began
        std::vector<std::string> sounds;
    } menus[] = {
        {"main menu: Options, third line", Game::showMainMenu, 60, 70, 0, 2, {"move", "ding"}},
        {"main menu: below Quit", Game::showMainMenu, 60, 200, 0, 5, {}},
        {"main menu: first line, chosen", Game::showMainMenu, 300, 21, 0, 3, {"ding"}},
        {"how to play: a text line is Back", Game::showHowToPlay, 10, 50, 0, 5, {"move", "ding"}},
        {"credits: the corner is Back", Game::showCredits, 319, 239, 0, 5, {"move", "ding"}},
        {"endless: Start Game", Game::showEndlessMenu, 160, 50, 1, 0, {"move", "ding"}},
    };
    for (const auto& m : menus) {
        game.setMode(MODE_MENU);
        m.build();
        game.buttonDevice->lastPress = platformTicks() - 1000;
        simTakeEvents();
        tap(m.x, m.y);
        if (m.count == 0) {
            EXPECT_EQ(game.mode, MODE_PLAY) << m.what;
        } else {
            EXPECT_EQ(game.mode, MODE_MENU) << m.what;
            EXPECT_EQ(game.menu.count, m.count) << m.what;
            EXPECT_EQ(game.menu.selection, m.selection) << m.what;
        }
        EXPECT_EQ(takeEvents(), m.sounds) << m.what;
    }

    play({"012345"});
    game.riseOffset = 8;
    putCursor(0, 12);
    for (auto point : {std::pair<int, int>{230, 100}, {160, 20}, {100, 200}, {160, 236}})
        tap(point.first, point.second);  // panel, spikes, left side, waiting row
    EXPECT_EQ(game.cursorX, WELL_X);
    EXPECT_EQ(game.cursorY, WELL_Y + 12 * CELL_SIZE - 8);
    EXPECT_EQ(takeEvents(), std::vector<std::string>{});
    tap(cellX(5), cellY(12));
    EXPECT_EQ(game.cursorX, CURSOR_MAX_X);
    EXPECT_EQ(takeEvents(), std::vector<std::string>{"move"});
    EXPECT_EQ(wellText(), expectedWell({"012345"}));

    game.frozen = 1;  // paused: a tap is START
    tap(10, 10);
    EXPECT_EQ(game.frozen, 0);
    game.frozen = 1;
    game.gameOver = 1;  // over: a tap is B
    game.buttonDevice->lastPress = platformTicks() - 1000;
    tap(10, 10);
    EXPECT_EQ(game.mode, MODE_TITLE);
}

// The line a tap picks is the line the menu draws there.
TEST_F(Touch, MenuLinesAreWhereTheyAreDrawn) {
    for (void (*build)() : {Game::showMainMenu, Game::showHowToPlay}) {
        build();
        TTF_Font* font = game.menuSmallFont ? game.vera10 : game.pixel16;
        SDL_Surface* line = game.renderText(font, game.menu.entries[0].label, {0, 0, 0, 0});
        ASSERT_NE(line, nullptr);
        for (int i = 0; i < game.menu.count; ++i) {
            EXPECT_EQ(menuLineAt(game.menu.y + i * line->h), i);
            EXPECT_EQ(menuLineAt(game.menu.y + (i + 1) * line->h - 1), i);
        }
        EXPECT_EQ(menuLineAt(game.menu.y - 1), -1);
        EXPECT_EQ(menuLineAt(game.menu.y + game.menu.count * line->h), -1);
    }
}

// A tap made while the gate is shut acts when it opens, once.
TEST_F(Touch, ATapWaitsForTheGateAndActsOnce) {
    game.setMode(MODE_MENU);
    game.buttonDevice->lastPress = platformTicks();
    simTakeEvents();
    tap(60, 21);  // Endless mode, already chosen
    EXPECT_EQ(game.menu.count, 5);
    frames(11);  // 192 ms after the last press
    EXPECT_EQ(game.menu.count, 5);
    frames(1);
    EXPECT_EQ(game.menu.count, 3);
    frames(20);
    EXPECT_EQ(game.menu.count, 3);
    EXPECT_EQ(game.menu.selection, 0);
    EXPECT_EQ(takeEvents(), std::vector<std::string>{"ding"});
}

struct DragCase {
    const char* name;
    std::vector<std::string> before;
    int fromColumn, row, toX;  // the drag's start cell and where the finger lifts
    int ms;                    // how long the finger takes to get there
    std::vector<std::string> after;
    std::vector<int> swapsAt;  // frames after the finger came down
};

void PrintTo(const DragCase& c, std::ostream* out) { *out << c.name; }

class Drags : public Touch, public ::testing::WithParamInterface<DragCase> {};

// The finger comes down, moves straight to toX at y over `ms`, lifts; the
// swaps come one a step, 200 ms apart at least, and go on after the lift.
TEST_P(Drags, SwapTowardTheFinger) {
    const DragCase& c = GetParam();
    play(c.before);
    int y = cellY(c.row);
    simTouch(TOUCH_DOWN, cellX(c.fromColumn), y);
    int fromX = cellX(c.fromColumn);
    std::vector<int> swaps;
    for (int frame = 0; frame < 60; ++frame) {
        int elapsed = frame * 16;
        if (elapsed > 0 && elapsed <= c.ms)
            simTouch(TOUCH_MOVE, fromX + (c.toX - fromX) * elapsed / c.ms, y);
        if (elapsed >= c.ms && elapsed < c.ms + 16) simTouch(TOUCH_UP, c.toX, y);
        frames(1);
        for (const std::string& sound : takeEvents())
            if (sound == "swap") swaps.push_back(frame);
    }
    EXPECT_EQ(wellText(), expectedWell(c.after));
    EXPECT_EQ(swaps, c.swapsAt);
    EXPECT_EQ(simCheckInvariants(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Touch, Drags,
    ::testing::Values(
        DragCase{"TwoColumnsRightAtOnceThenByTheGate", {"123450"}, 0, 12, cellX(2), 16,
                 {"231450"}, {1, 14}},
        DragCase{"BeyondTheRightEdgeStopsAtIt", {"123450"}, 3, 12, 319, 100, {"123504"},
                 {1, 14}},
        DragCase{"BeyondTheLeftEdgeStopsAtIt", {"123450"}, 1, 12, -40, 100, {"213450"}, {1}},
        DragCase{"EndingMidCellGoesToThatCell", {"123450"}, 5, 12, cellX(3) + 7, 300,
                 {"123045"}, {7, 20}},
        DragCase{"WithinItsOwnCellNothing", {"123450"}, 2, 12, cellX(2) + 7, 100, {"123450"},
                 {}},
        DragCase{"AnEmptyCellIsNoDrag", {"12.450"}, 2, 12, cellX(5), 100, {"12.450"}, {}},
        // Over the hole it falls, and the drag lets it go.
        DragCase{"AFallingBlockLeavesTheDrag", {"1.....", "23.450"}, 0, 11, cellX(4), 300,
                 {"......", "231450"}, {3, 16}},
        DragCase{"AGroupStopsTheDrag", {"...4..", "41244."}, 0, 12, cellX(4), 100,
                 {"...*..", "12***."}, {1, 14}}),
    [](const ::testing::TestParamInfo<DragCase>& p) { return p.param.name; });

TEST_F(Touch, ADragWaitsForTheGateAndTheCountdownRefusesIt) {
    play({"123450"});
    game.buttonDevice->lastPress = platformTicks();  // B pressed just now
    simTouch(TOUCH_DOWN, cellX(0), cellY(12));
    simTouch(TOUCH_MOVE, cellX(1), cellY(12));
    simTouch(TOUCH_UP, cellX(1), cellY(12));
    frames(12);
    EXPECT_EQ(wellText(), expectedWell({"123450"}));
    frames(1);
    EXPECT_EQ(wellText(), expectedWell({"213450"}));

    game.countdownFreeze = 1;
    game.buttonDevice->lastPress = platformTicks() - 1000;
    simTouch(TOUCH_DOWN, cellX(3), cellY(12));
    simTouch(TOUCH_MOVE, cellX(5), cellY(12));
    frames(30);
    game.countdownFreeze = 0;
    frames(30);
    EXPECT_EQ(wellText(), expectedWell({"213450"}));
}

TEST_F(Touch, TheRowFollowsTheStackThroughAPush) {
    play({"123450", "012345"});
    game.riseOffset = 16;
    simTouch(TOUCH_DOWN, cellX(0), cellY(12));
    frames(1);
    game.riseTick();  // the push: row 12 is now row 11
    simTouch(TOUCH_MOVE, cellX(1), cellY(11));
    frames(1);
    EXPECT_EQ(wellText(), expectedWell({"123450", "102345", "012345"}));
}

// Fingers anywhere, on and off the screen, down, moved and up at random
// through rising, exploding and finished games: the well's rules hold and
// the cursor stays where the buttons could bring it.
TEST_F(Touch, RandomFingersKeepTheInvariants) {
    std::mt19937 random(31);
    play({"012345"});
    game.difficulty = 3;
    game.newBoard();
    Game::countdownEnd();
    auto coordinate = [&random](int size) {
        return static_cast<int>(random() % (size + 80)) - 40;  // 40 px past each edge
    };
    for (int frame = 0; frame < 30000; ++frame) {
        for (int touches = random() % 3; touches > 0; --touches)
            simTouch(static_cast<uint8_t>(TOUCH_DOWN + random() % 3), coordinate(SCREEN_WIDTH),
                     coordinate(SCREEN_HEIGHT));
        frames(1);
        ASSERT_EQ(game.mode, MODE_PLAY) << "frame " << frame;
        for (auto& column : game.board)
            for (Cell& cell : column) game.advanceExplosion(cell);
        ASSERT_EQ(simCheckInvariants(), "") << "frame " << frame;
        if (random() % 4 == 0) game.riseTick();
        ASSERT_EQ(simCheckInvariants(), "") << "frame " << frame << ", rise";
        if (game.gameOver) {  // a new game before a tap could leave this one
            game.newBoard();
            Game::countdownEnd();
        }
    }
}

}  // namespace
