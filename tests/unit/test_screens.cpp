// Every screen the game draws equals, pixel for pixel, the same screen drawn
// the plain way with nothing kept between frames (literal_drawing.cpp), frame
// after frame through the title, the menus, a whole game, pause and game over.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <SDL/SDL_gfxPrimitives.h>

#include "literal_drawing.h"
#include "platform/platform.h"
#include "support.h"

namespace {

uint32_t bit(int n) { return 1u << n; }

long differingPixels(SDL_Surface* a, SDL_Surface* b) {
    long count = 0;
    for (int y = 0; y < a->h; ++y) {
        const Uint8* bytesA = static_cast<Uint8*>(a->pixels) + y * a->pitch;
        const Uint8* bytesB = static_cast<Uint8*>(b->pixels) + y * b->pitch;
        const Uint16* rowA = reinterpret_cast<const Uint16*>(bytesA);
        const Uint16* rowB = reinterpret_cast<const Uint16*>(bytesB);
        for (int x = 0; x < a->w; ++x) count += rowA[x] != rowB[x];
    }
    return count;
}

class Screens : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_EQ(game.screen->format->BytesPerPixel, 2);
        tick = platformTicks() + 1000;
        stamps = LoopStamps{tick, tick};
        simSetTicks(tick);
        simSetCalendar(1000000000);  // the second changes every 1000 ms from here
        simSetButtons(0);
        game.buttonDevice->lastPress = tick;
    }

    // Main-loop passes for `ms` milliseconds, as mainLoopPass() runs them; each
    // logic frame is drawn the plain way first, then by the game.
    void run(uint32_t ms, const std::string& what) {
        for (uint32_t end = tick + ms; tick != end; ++tick) {
            simSetTicks(tick);
            game.pollEvents();
            game.stepAnimations();
            if (static_cast<uint32_t>(tick - stamps.logic) > LOGIC_FRAME_GAP_MS) {
                game.updateFrame();
                game.settleBoard();
                SDL_Surface* expected = literal.frame();
                game.renderFrame();
                stamps.logic = tick;
                long differ = differingPixels(expected, game.screen);
                if (differ) {
                    simWritePng("out/screens-expected.png", expected);
                    simWritePng("out/screens-drawn.png", game.screen);
                }
                ASSERT_EQ(differ, 0) << what << ", frame at tick " << tick
                                     << " (out/screens-expected.png, out/screens-drawn.png)";
            }
            if (static_cast<uint32_t>(tick - stamps.rise) >= riseIntervalMs()) {
                game.riseTick();
                stamps.rise = tick;
            }
        }
    }

    // Held for one frame, then released, then time for the 200 ms gate.
    void press(uint32_t buttons, const std::string& what) {
        simSetButtons(buttons);
        run(16, what);
        simSetButtons(0);
        run(250, what);
    }

    void startGame() {
        game.setMode(MODE_TITLE);
        run(300, "title");
        press(bit(BIT_B), "title to menu");
        press(bit(BIT_B), "endless mode menu");
        press(bit(BIT_DOWN), "start game selected");
        press(bit(BIT_B), "start game");
        ASSERT_EQ(game.mode, MODE_PLAY);
        ASSERT_TRUE(game.countdownRunning());
    }

    LiteralDrawing literal;
    LoopStamps stamps;
    uint32_t tick = 0;
};

TEST_F(Screens, TitleAcrossSecondsThenTheMenus) {
    game.setMode(MODE_TITLE);
    run(2600, "title: prompt on and off, three wallpapers");
    press(bit(BIT_B), "main menu");
    run(1500, "main menu across a second");
    press(bit(BIT_DOWN), "main menu, second line");
    press(bit(BIT_B), "how to play");
    for (int line = 0; line < 7; ++line) press(bit(BIT_DOWN), "how to play, moving down");
    press(bit(BIT_B), "back to the main menu");
    press(bit(BIT_DOWN), "main menu");
    press(bit(BIT_DOWN), "options selected");
    press(bit(BIT_B), "options");
    press(bit(BIT_B), "language list");
    press(bit(BIT_DOWN), "german selected");
    press(bit(BIT_B), "options in german");
    EXPECT_EQ(game.language, LANGUAGE_GERMAN);
    game.setMode(MODE_TITLE);
    run(1200, "german title");
}

TEST_F(Screens, MenuBeforeAnyTitleFrame) {
    // As at start-up, whatever earlier tests drew: no wallpaper kept or dealt,
    // and the canvas as made (all zero; the plain title deals into it).
    screenCache.wallpaperDrawn = false;
    screenCache.dealt = false;
    ASSERT_EQ(SDL_FillRect(game.tempScreen, nullptr, 0), 0);
    game.setMode(MODE_MENU);
    run(100, "menu over the canvas as it was made");
}

TEST_F(Screens, CountdownRunningAndRising) {
    startGame();
    run(3300, "countdown");
    ASSERT_FALSE(game.countdownRunning());
    simLoadBoard(well({"012345", "345012", "012345"}, "234501"));
    press(bit(BIT_LEFT), "cursor moved");
    int offset = game.riseOffset;
    run(2100, "running, across two rise ticks");
    EXPECT_GT(game.riseOffset, offset);
    press(bit(BIT_R), "a row raised by hand");
    EXPECT_EQ(game.riseOffset, 0);
}

TEST_F(Screens, ExplosionsComboPauseAndGermanPause) {
    startGame();
    run(3300, "countdown");
    simLoadBoard(well({".1....", ".13...", "101112"}));
    putCursor(0, 12);
    run(300, "before the swap");
    press(bit(BIT_B), "a six-block combo exploding, then falling");
    EXPECT_EQ(game.score, 60u);
    ASSERT_TRUE(game.combo);
    press(bit(BIT_START), "paused with the combo box up");
    ASSERT_TRUE(game.frozen);
    run(2200, "paused while the combo box goes");
    EXPECT_FALSE(game.combo);
    // The language is read at every frame, so the kept pause picture must
    // follow it even though no menu is open.
    Game::chooseGerman();
    run(300, "german pause");
    press(bit(BIT_START), "resumed in german");
    EXPECT_FALSE(game.frozen);
}

TEST_F(Screens, ExplosionReachingUnderTheSpikes) {
    startGame();
    run(3300, "countdown");
    game.riseOffset = 5;
    simLoadBoard(well({"1.....", "1.....", "1.....", "1.....", "2.....", "3.....", "2.....",
                       "3.....", "2.....", "3.....", "2.....", "3.....", "2....."}));
    run(200, "a group in the top row exploding under the spikes");
    EXPECT_EQ(game.board[0][0].colour, COLOUR_EMPTY);
}

TEST_F(Screens, GameOver) {
    startGame();
    run(3300, "countdown");
    simLoadBoard(well({"..1...", "..2...", "..3...", "..4...", "..5...", "..0...", "..1...",
                       "..2...", "..3...", "..4...", "..5...", "..0...", "111100"}));
    press(bit(BIT_L), "the push that ends the game");
    ASSERT_TRUE(game.gameOver);
    run(500, "game over");
    press(bit(BIT_B), "back to the title");
}

TEST(Darkening, SameAsTheTranslucentBlackBoxForEveryColour) {
    // 257 wide, so that every colour meets the other one of a pair, and rows
    // end on a lone pixel.
    const int w = 257, h = 256;
    const Uint32 r = 0xF800, g = 0x07E0, b = 0x001F;
    SDL_Surface* expected = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, r, g, b, 0);
    SDL_Surface* darkened = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, r, g, b, 0);
    for (SDL_Surface* s : {expected, darkened})
        for (int i = 0; i < w * h; ++i) {
            Uint16 colour = static_cast<Uint16>(i);
            Uint8* place = static_cast<Uint8*>(s->pixels) + (i / w) * s->pitch + 2 * (i % w);
            std::memcpy(place, &colour, 2);
        }
    boxRGBA(expected, 0, 0, w, h, 0, 0, 0, BLOCK_ALPHA);
    darkenWhole(darkened);
    EXPECT_EQ(differingPixels(expected, darkened), 0);
    SDL_FreeSurface(expected);
    SDL_FreeSurface(darkened);
}

}  // namespace
