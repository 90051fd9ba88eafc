// The timers across the 32-bit millisecond counter's wrap, and button words
// with bits above the console's buttons.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <tuple>

#include "support.h"

namespace {

using ClockWrap = GameTest;
using BadInput = GameTest;

const uint32_t WRAP = 0;  // the tick after 0xFFFFFFFF

uint32_t bit(int n) { return 1u << n; }

// The ticks at which things happened, by kind: "frame", "rise", "sound NAME",
// and the flips "countdown over", "combo start" and "combo over"; "start" is
// the run's first tick.
using Timeline = std::map<std::string, std::vector<uint32_t>>;

// Runs one main-loop pass per millisecond for `ms` ms from `start`, with
// `buttons` held for the first `holdMs` ms.
Timeline runFrom(uint32_t start, uint32_t ms, uint32_t buttons, uint32_t holdMs) {
    Timeline at{{"start", {start}}};
    LoopStamps stamps{start, start};
    simTakeEvents();
    for (uint32_t step = 0; step < ms; ++step) {
        uint32_t tick = start + step;
        simSetButtons(step < holdMs ? buttons : 0);
        uint8_t countdown = game.countdownFreeze;
        int32_t combo = game.combo;
        simSetTicks(tick);
        mainLoopPass(stamps);
        for (const std::string& event : simTakeEvents()) {
            bool timed = event.rfind("frame ", 0) == 0 || event.rfind("rise ", 0) == 0;
            at[timed ? event.substr(0, event.find(' ')) : event].push_back(tick);
        }
        if (countdown && !game.countdownFreeze) at["countdown over"].push_back(tick);
        if (!combo && game.combo) at["combo start"].push_back(tick);
        if (combo && !game.combo) at["combo over"].push_back(tick);
    }
    simSetButtons(0);
    return at;
}

TEST_F(ClockWrap, TimersKeepTheirPeriods) {
    // Swapping 3 and 1 on the bottom row joins five 1s: a combo.
    const std::vector<std::string> comboWell = {".1....", ".1....", ".1....", "131245"};
    struct {
        const char* what;
        uint32_t lead;  // ms before the wrap that the run starts
        uint32_t ms;
        std::function<void()> setUp;
        uint32_t buttons, holdMs;
        std::vector<std::string> kinds;  // their ticks together, in order
        uint32_t period;
    } cases[] = {
        {"logic frames", 100, 300, [] { startPlaying(well({"012345"})); }, 0, 0, {"frame"}, 16},
        {"rise ticks at speed 3", 1500, 3000,
         [] {
             startPlaying(well({"012345"}));
             game.speed = 3;
         },
         0, 0, {"rise"}, 333},
        {"rise ticks at speed 20", 120, 400,
         [] {
             startPlaying(well({"012345"}));
             game.speed = 20;
         },
         0, 0, {"rise"}, 50},
        // Accepted 200 ms after the last at the earliest: the 13th frame.
        {"button gate", 500, 1200,
         [] {
             startPlaying(well({"01...."}));
             game.riseBlocked = 1;
             putCursor(0, 12);
         },
         bit(BIT_B), 1200, {"sound swap"}, 208},
        {"countdown", 1500, 3200, [] { game.setMode(MODE_PLAY); }, 0, 0,
         {"start", "countdown over"}, 3000},
        // B for the first frame only: a second swap would end the combo.
        {"combo timer", 1000, 2500,
         [&] {
             startPlaying(well(comboWell));
             putCursor(1, 12);
         },
         bit(BIT_B), 17, {"combo start", "combo over"}, 2000},
    };
    for (const auto& c : cases) {
        uint32_t start = WRAP - c.lead;
        simSetTicks(start);
        game.buttonDevice->lastPress = start - 1000;
        c.setUp();
        Timeline at = runFrom(start, c.ms, c.buttons, c.holdMs);
        std::vector<uint32_t> ticks;
        for (const std::string& kind : c.kinds)
            ticks.insert(ticks.end(), at[kind].begin(), at[kind].end());
        if (ticks.size() < 2) {
            ADD_FAILURE() << c.what << ": seen " << ticks.size() << " times";
            continue;
        }
        bool crossed = false;
        for (size_t i = 1; i < ticks.size(); ++i) {
            uint32_t gap = ticks[i] - ticks[i - 1];
            if (gap != c.period) {
                ADD_FAILURE() << c.what << ": " << gap << " ms from tick " << ticks[i - 1]
                              << " to " << ticks[i] << ", not " << c.period;
                crossed = true;  // said enough
                break;
            }
            crossed |= ticks[i] < ticks[i - 1];
        }
        EXPECT_TRUE(crossed) << c.what << " never spans the wrap";
    }
}

struct Snapshot {
    int32_t mode, selection, cursorX, cursorY, volume, language, difficulty, riseOffset;
    uint8_t frozen;
    uint32_t score;
    std::string board;
    auto fields() const {
        return std::tie(mode, selection, cursorX, cursorY, volume, language, difficulty,
                        riseOffset, frozen, score, board);
    }
};

Snapshot snapshot() {
    return {game.mode,   game.menu.selection, game.cursorX,    game.cursorY,
            game.volume, game.language,       game.difficulty, game.riseOffset,
            game.frozen, game.score,          simBoardText()};
}

TEST_F(BadInput, BitsAboveTheButtonsDoNothing) {
    const uint32_t HIGH = 0xFFFC0000u;
    struct {
        const char* where;
        std::function<void()> setUp;
        uint32_t word;
        bool changes;
    } cases[] = {
        {"title", [] { game.setMode(MODE_TITLE); }, HIGH, false},
        {"main menu", [] { game.setMode(MODE_MENU); }, HIGH, false},
        {"play", [] { startPlaying(well({"..1...", "012345"})); }, HIGH, false},
        {"paused", [] { startPlaying(well({"012345"})); game.frozen = 1; }, HIGH, false},
        // The same harness sees a real button.
        {"play, with START", [] { startPlaying(well({"012345"})); }, HIGH | bit(BIT_START), true},
    };
    for (const auto& c : cases) {
        uint32_t start = 50000;
        simSetTicks(start);
        game.buttonDevice->lastPress = start - 1000;
        c.setUp();
        game.riseBlocked = 1;  // the stack stays put
        Snapshot before = snapshot();
        Timeline at = runFrom(start, 600, c.word, 600);
        bool sounded = false;
        for (const auto& [kind, ticks] : at) sounded |= kind.rfind("sound ", 0) == 0;
        EXPECT_EQ(snapshot().fields() != before.fields() || sounded, c.changes) << c.where;
    }
}

}  // namespace
