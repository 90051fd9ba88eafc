// Buttons, exits, the main loop's timing, animations, volume and texts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>

#include "core/tables.h"
#include "support.h"

namespace {

using Buttons = GameTest;
using ExitDeathTest = GameTest;
using MainLoop = GameTest;
using Animation = GameTest;
using Volume = GameTest;
using Effects = GameTest;

uint32_t bits(std::initializer_list<int> numbers) {
    uint32_t word = 0;
    for (int n : numbers) word |= 1u << n;
    return word;
}

TEST_F(Buttons, DecodeTable) {
    struct {
        uint32_t word;
        std::vector<Button> pressed;
    } cases[] = {
        {0, {}},
        {bits({0, 1}), {BTN_UP, BTN_UPLEFT, BTN_UP_UPLEFT}},
        {bits({2, 1}), {BTN_LEFT, BTN_UPLEFT, BTN_LEFT_UPLEFT}},
        {bits({0, 7}), {BTN_UP, BTN_UPRIGHT, BTN_UP_UPRIGHT}},
        {bits({6, 7}), {BTN_RIGHT, BTN_UPRIGHT, BTN_RIGHT_UPRIGHT}},
        {bits({4, 3}), {BTN_DOWN, BTN_DOWNLEFT, BTN_DOWN_DOWNLEFT}},
        {bits({2, 3}), {BTN_LEFT, BTN_DOWNLEFT, BTN_LEFT_DOWNLEFT}},
        {bits({4, 5}), {BTN_DOWN, BTN_DOWNRIGHT, BTN_DOWN_DOWNRIGHT}},
        {bits({6, 5}), {BTN_RIGHT, BTN_DOWNRIGHT, BTN_RIGHT_DOWNRIGHT}},
        {bits({8, 9, 10, 11}), {BTN_START, BTN_SELECT, BTN_L, BTN_R}},
        {bits({12, 13, 14, 15}), {BTN_A, BTN_B, BTN_X, BTN_Y}},
        {bits({16, 17}), {BTN_VOLUP, BTN_VOLDOWN}},
        {0xFFFC0000u, {}},
        {0xFFFC0000u | bits({13}), {BTN_B}},
    };
    for (const auto& c : cases) {
        uint8_t state[BUTTON_COUNT];
        std::memset(state, 7, sizeof state);
        decodeButtonWord(c.word, state);
        for (int b = 0; b < BUTTON_COUNT; ++b) {
            bool expected = false;
            for (Button p : c.pressed) expected |= p == b;
            EXPECT_EQ(state[b], expected ? 1 : 0) << "word " << std::hex << c.word << " index "
                                                  << std::dec << b;
        }
    }
}

struct Pad {
    ButtonDevice device{TEST_MODE_GATED};
    bool ask(uint32_t tick, uint32_t word, Button button) {
        simSetTicks(tick);
        simSetButtons(word);
        device.readButtons();
        return device.isPressed(button);
    }
};

TEST_F(Buttons, SharedGateOf200ms) {
    Pad pad;
    const uint32_t B = bits({BIT_B}), START = bits({BIT_START});
    EXPECT_FALSE(pad.ask(199, B, BTN_B)) << "the first press waits for tick 200";
    EXPECT_TRUE(pad.ask(200, B, BTN_B));
    EXPECT_FALSE(pad.ask(399, B | START, BTN_START)) << "the gate is shared";
    EXPECT_TRUE(pad.ask(400, B | START, BTN_START));
    EXPECT_FALSE(pad.ask(450, 0, BTN_START));
    EXPECT_EQ(pad.device.lastPress, 400u) << "a refused press leaves the gate alone";
    EXPECT_FALSE(pad.ask(650, 0, BTN_B)) << "released";
    EXPECT_TRUE(pad.ask(651, B, BTN_B)) << "measured from acceptance, not first sight";
}

TEST_F(Buttons, GatedTestPrintsItsDiagnosticLine) {
    Pad pad;
    pad.device.lastPress = 120;
    ::testing::internal::CaptureStdout();
    pad.ask(500, 0, BTN_START);
    pad.ask(501, bits({BIT_UP}), BTN_UP);  // a held direction prints nothing
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "SDL_GetTicks(): 500  lastPress: 120  processed: 380\n");
}

TEST_F(Buttons, DirectionsAnswerAtOnce) {
    Pad pad;
    EXPECT_TRUE(pad.ask(5, bits({BIT_UP}), BTN_UP));
    EXPECT_TRUE(pad.ask(6, bits({BIT_UP}), BTN_UP));
    EXPECT_EQ(pad.device.lastPress, 0u);
    struct {
        int bit;
        Button answers;
    } diagonals[] = {{BIT_UPLEFT, BTN_UP},
                     {BIT_UPRIGHT, BTN_RIGHT},
                     {BIT_DOWNRIGHT, BTN_DOWN},
                     {BIT_DOWNLEFT, BTN_LEFT}};
    for (const auto& d : diagonals)
        for (Button direction : {BTN_UP, BTN_DOWN, BTN_LEFT, BTN_RIGHT})
            EXPECT_EQ(pad.ask(1000, bits({d.bit}), direction), direction == d.answers)
                << "bit " << d.bit << " asked " << direction;
    EXPECT_EQ(pad.device.lastPress, 0u) << "unheld directions fall through to the gate, unpassed";
}

TEST_F(Buttons, AShortReadKeepsTheLastWord) {
    Pad pad;
    simSetButtons(bits({BIT_B}));
    pad.device.readButtons();
    uint32_t kept = pad.device.rawWord;
    pad.device.readButtons();
    EXPECT_EQ(pad.device.rawWord, kept);
    EXPECT_EQ(pad.device.state[BTN_B], 1);
}

void exitWith(int kind, const char* message) {
    std::fflush(stdout);
    dup2(STDERR_FILENO, STDOUT_FILENO);  // so the death test sees the line
    game.fatalExit(static_cast<ExitKind>(kind), message);
}

TEST_F(ExitDeathTest, LineAndStatusByKind) {
    // A fresh process for each exit: a forked copy of the running game has no
    // audio thread for the teardown to stop.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        int kind;
        const char* message;
        int status;
        const char* line;
    } exits[] = {
        {EXIT_NORMAL, "ignored", 0, "Game exited normally\n$"},
        {EXIT_IMAGE, "cursor", 1, "IMAGE LOAD ERROR: cursor\n"},
        {EXIT_MUSIC, "title music", 2, "MUSIC LOAD ERROR: title music\n"},
        {EXIT_SOUND, "pop sound", 3, "SOUND LOAD ERROR: pop sound\n"},
        {EXIT_FONT, "size 16 pixel font", 4, "FONT LOAD ERROR: size 16 pixel font\n"},
        {EXIT_SUBSYSTEM, "x", 5, "SDL SUBSYSTEM ERROR: x\n"},
        {7, "seven", 6, "UNDEFINED EXIT TYPE: seven\n"},
        {-1, "negative", 6, "UNDEFINED EXIT TYPE: negative\n"},
    };
    for (const auto& e : exits)
        EXPECT_EXIT(exitWith(e.kind, e.message), ::testing::ExitedWithCode(e.status), e.line)
            << "kind " << e.kind;
}

// Runs main-loop passes from `from` to `to` inclusive, one per millisecond.
std::vector<std::string> runLoop(LoopStamps& stamps, uint32_t from, uint32_t to) {
    simTakeEvents();
    for (uint32_t tick = from;; ++tick) {
        simSetTicks(tick);
        mainLoopPass(stamps);
        if (tick == to) break;
    }
    std::vector<std::string> timing;
    for (const std::string& event : simTakeEvents())
        if (event.rfind("frame", 0) == 0 || event.rfind("rise", 0) == 0) timing.push_back(event);
    return timing;
}

TEST_F(MainLoop, FramesAndRiseTicksFromZero) {
    LoopStamps stamps;
    std::vector<std::string> expected = {"frame 16", "frame 32", "frame 48"};
    EXPECT_EQ(runLoop(stamps, 0, 63), expected);
    std::vector<std::string> late = runLoop(stamps, 64, 1000);
    EXPECT_EQ(late.back(), "rise 1000");
}

TEST_F(MainLoop, RiseIntervalFollowsSpeedAcrossTheWrap) {
    for (int speed : {1, 3, 20}) {
        startPlaying(well({"012345"}));
        game.speed = speed;
        game.riseBlocked = 1;  // keep the interval fixed
        uint32_t start = 0xFFFFFFFFu - 1500;
        LoopStamps stamps{start, start};
        std::vector<uint32_t> rises, frames;
        for (const std::string& event : runLoop(stamps, start, start + 3000)) {
            uint32_t at = static_cast<uint32_t>(std::stoul(event.substr(event.find(' ') + 1)));
            (event[0] == 'r' ? rises : frames).push_back(at);
        }
        ASSERT_GE(rises.size(), 3u);
        for (size_t i = 1; i < rises.size(); ++i)
            EXPECT_EQ(static_cast<uint32_t>(rises[i] - rises[i - 1]), 1000u / speed)
                << "speed " << speed;
        for (size_t i = 1; i < frames.size(); ++i)
            EXPECT_EQ(static_cast<uint32_t>(frames[i] - frames[i - 1]), 16u);
    }
}

// What each pass hands platformIdle is exact: the first later pass that runs
// a logic frame, a rise tick or an animation step comes that many ms on. A
// rise every 500 ms, one animation stepping every 142 ms and one every 250
// ms that ends halfway, across the clock's wrap.
TEST_F(MainLoop, IdleWaitIsTheTimeToTheNextStep) {
    startPlaying(well({"012345"}));
    game.speed = 2;
    game.riseBlocked = 1;  // keep the speed fixed
    const uint32_t start = 0xFFFFFFFFu - 700;
    simSetTicks(start);
    game.startAnimation(6, 7, 0, 1000, nullptr);
    game.startAnimation(7, 4, 0, 2, nullptr);
    LoopStamps stamps{start, start};
    std::vector<uint32_t> waits;
    std::vector<bool> busy;
    for (uint32_t tick = start; tick != start + 1500; ++tick) {
        simSetTicks(tick);
        uint32_t stepped[ANIM_SLOTS];
        for (int slot = 0; slot < ANIM_SLOTS; ++slot)
            stepped[slot] = game.players[slot].lastStepTicks;
        mainLoopPass(stamps);
        bool any = false;
        for (const std::string& event : simTakeEvents())
            any |= event.rfind("frame", 0) == 0 || event.rfind("rise", 0) == 0;
        for (int slot = 0; slot < ANIM_SLOTS; ++slot)
            any |= game.players[slot].lastStepTicks != stepped[slot];
        waits.push_back(simIdleWait());
        busy.push_back(any);
    }
    ASSERT_FALSE(game.players[7].running) << "the short animation ended";
    for (size_t pass = 0; pass < waits.size(); ++pass) {
        size_t next = pass + 1;
        while (next < busy.size() && !busy[next]) ++next;
        if (next == busy.size()) break;
        ASSERT_EQ(waits[pass], next - pass) << "pass at tick " << start + pass;
    }
}

TEST_F(Animation, EqualStartAndEndStopsAtTheFirstStep) {
    static int calls = 0;
    calls = 0;
    simSetTicks(5000);
    game.startAnimation(7, 4, 3, 3, [] { ++calls; });
    simSetTicks(5249);
    game.stepAnimations();
    EXPECT_TRUE(game.players[7].running);
    simSetTicks(5250);
    game.stepAnimations();
    EXPECT_FALSE(game.players[7].running);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(game.sheets[7].currentFrame, 3);
    simSetTicks(9000);
    game.stepAnimations();
    EXPECT_EQ(calls, 1);
}

TEST_F(Animation, RestartPostponesTheEndAndDropsTheOldCallback) {
    game.combo = 1;
    simSetTicks(10000);
    game.startAnimation(SHEET_COMBO_TIMER, 1, 0, 1, Game::comboEnd);
    simSetTicks(11000);
    game.stepAnimations();
    game.startAnimation(SHEET_COMBO_TIMER, 1, 0, 1, Game::comboEnd);
    for (uint32_t t = 11001; t < 13000; ++t) {
        simSetTicks(t);
        game.stepAnimations();
    }
    EXPECT_EQ(game.combo, 1) << "still running two seconds after the first start";
    simSetTicks(13000);
    game.stepAnimations();
    EXPECT_EQ(game.combo, 0);
}

TEST_F(Animation, LateStepsAreNotCaughtUpAndSurviveTheWrap) {
    uint32_t start = 0xFFFFFF00u;
    simSetTicks(start);
    game.startAnimation(9, 1, 0, 5, nullptr);
    simSetTicks(start + 1003);  // past the wrap
    game.stepAnimations();
    EXPECT_EQ(game.sheets[9].currentFrame, 1);
    simSetTicks(start + 5000);  // four periods late: still one step
    game.stepAnimations();
    EXPECT_EQ(game.sheets[9].currentFrame, 2);
    EXPECT_EQ(game.players[9].lastStepTicks, start + 5000);
}

TEST_F(Animation, DrawSheetShowsFrameKOnlyWhenShown) {
    SDL_Rect all = {0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
    SDL_FillRect(game.screen, &all, SDL_MapRGB(game.screen->format, 10, 20, 30));
    SDL_Surface* before = SDL_ConvertSurface(game.screen, game.screen->format, 0);
    const std::size_t bytes = game.screen->pitch * SCREEN_HEIGHT;
    game.sheets[SHEET_COUNTDOWN].currentFrame = 2;
    game.setSheetShown(SHEET_COUNTDOWN, false);
    game.drawSheet(SHEET_COUNTDOWN);
    EXPECT_EQ(std::memcmp(before->pixels, game.screen->pixels, bytes), 0);

    game.setSheetShown(SHEET_COUNTDOWN, true);
    game.drawSheet(SHEET_COUNTDOWN);
    const SpriteSheet& sheet = game.sheets[SHEET_COUNTDOWN];
    SDL_Surface* expected = SDL_ConvertSurface(before, before->format, 0);
    SDL_Rect frame = {static_cast<Sint16>(2 * sheet.frameWidth), 0,
                      static_cast<Uint16>(sheet.frameWidth), static_cast<Uint16>(sheet.surface->h)};
    SDL_Rect place = {COUNTDOWN_X, COUNTDOWN_Y, 0, 0};
    SDL_BlitSurface(sheet.surface, &frame, expected, &place);
    EXPECT_EQ(std::memcmp(expected->pixels, game.screen->pixels, bytes), 0);
    EXPECT_NE(std::memcmp(before->pixels, game.screen->pixels, bytes), 0);
    SDL_FreeSurface(before);
    SDL_FreeSurface(expected);
}

TEST_F(Volume, StepsOf16BetweenTheLimits) {
    game.changeVolume(+16);
    game.changeVolume(+16);
    EXPECT_EQ(game.volume, 128);
    game.changeVolume(+16);
    EXPECT_EQ(game.volume, 128);
    for (int i = 0; i < 10; ++i) game.changeVolume(-16);
    EXPECT_EQ(game.volume, 0);
    EXPECT_EQ(Mix_Volume(-1, -1), 0);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    game.changeVolume(+16);
    EXPECT_EQ(Mix_Volume(-1, -1), 16);
    EXPECT_EQ(Mix_VolumeMusic(-1), 16);
}

// Each effect is reported by its own name; a chunk the game did not load
// is not passed off as one of them.
TEST_F(Effects, ReportedByName) {
    Mix_Chunk* stray = nullptr;
    for (Mix_Chunk* effect :
         {game.swapSound, game.popSound, game.moveSound, game.dingSound, stray})
        game.playEffect(effect);
    EXPECT_EQ(takeEvents(),
              (std::vector<std::string>{"swap", "pop", "move", "ding", "unknown"}));
}

using Texts = GameTest;

TEST_F(Texts, BothLanguages) {
    EXPECT_STREQ(textTable[0][TXT_SCORE], "Score");
    EXPECT_STREQ(textTable[1][TXT_SCORE], "Punkte");
    EXPECT_STREQ(textTable[1][TXT_BACK], "Zur\xC3\xBC" "ck");
    EXPECT_STREQ(textTable[1][TXT_PRESS_START], "Dr\xC3\xBC" "cke Start um fortzufahren ");
    // German compounds are one word; the help says what the English says.
    struct {
        int slot;
        const char* german;
    } mended[] = {
        {TXT_ENDLESS_MODE, "Endlosmodus"},
        {TXT_STAGE_MODE, "Levelmodus"},
        {TXT_MEDIUM, "MITTEL"},
        {TXT_HELP_1, "Dr\xC3\xBC" "cke B, um die Bl\xC3\xB6" "cke zu tauschen. Versuche, mindestens"},
        {TXT_HELP_2, "4 Bl\xC3\xB6" "cke einer Farbe in beliebiger Anordnung nebeneinander"},
        {TXT_HELP_3, "zu bringen, um sie explodieren zu lassen."},
    };
    for (const auto& m : mended) EXPECT_STREQ(textTable[1][m.slot], m.german) << "slot " << m.slot;
    for (int slot : {TXT_COMBO, TXT_LEVEL, TXT_CREDITS, TXT_PUZZLE_MODE, TXT_PUZZLE_COMPLETE})
        EXPECT_STREQ(textTable[0][slot], textTable[1][slot]);
    for (int slot = 0; slot < TEXT_SLOTS; ++slot) {
        EXPECT_GT(std::strlen(textTable[0][slot]), 0u);
        EXPECT_GT(std::strlen(textTable[1][slot]), 0u);
    }
}

// The checks that keep the button and text tables' rows in place: the real
// tables pass them when they build; here each slip a row can make fails them.
TEST(Tables, ChecksRefuseARowOutOfPlace) {
    struct {
        const char* table;
        int numbers[4];
        bool inRowOrder, eachOnce;
    } cases[] = {
        {"in order", {0, 1, 2, 3}, true, true},
        {"two rows with one number", {0, 1, 1, 3}, false, false},
        {"two rows swapped", {0, 2, 1, 3}, false, true},
        {"a number skipped", {0, 1, 3, 4}, false, false},
        {"a row put in the middle", {0, 3, 1, 2}, false, true},
        {"a number below 0", {-1, 1, 2, 3}, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(numberedInRowOrder(c.numbers), c.inRowOrder) << c.table;
        EXPECT_EQ(eachNumberOnce(c.numbers), c.eachOnce) << c.table;
    }
}

}  // namespace
