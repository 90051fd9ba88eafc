// The browser build's pieces that need no browser: its rand() against
// glibc's, and its keys and pads against the desktop's map.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "input/buttons.h"
#include "platform/keys/desktop_input.h"
#include "platform/web/glibc_random.h"
#include "platform/web/web_keys.h"
#include "platform/web/web_pad.h"

namespace {

// 0 stands for 1 in glibc; seeds past 2^31 start negative in its 32-bit word;
// the calendar's seconds are what the game seeds with.
TEST(WebRandom, SameSequenceAsGlibc) {
    const unsigned seeds[] = {0u, 1u, 2u, 42u, 127773u, 1000000000u, 1765800000u,
                              2147483647u, 2147483648u, 4294967295u};
    for (unsigned seed : seeds) {
        GlibcRandom ours;
        ours.seed(seed);
        std::srand(seed);
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ(ours.next(), std::rand()) << "seed " << seed << ", draw " << i;
    }
}

TEST(WebRandom, ReseedingStartsAgain) {
    GlibcRandom random;
    random.seed(7);
    int first = random.next();
    for (int i = 0; i < 100; ++i) random.next();
    random.seed(7);
    EXPECT_EQ(random.next(), first);
    GlibcRandom fresh;  // unseeded is srand(1), as in C
    std::srand(1);
    EXPECT_EQ(fresh.next(), std::rand());
}

TEST(WebKeys, BrowserKeysPressTheDesktopsButtons) {
    struct {
        const char* key;
        const char* code;
        int bit;
    } cases[] = {
        {"ArrowUp", "ArrowUp", BIT_UP},       {"ArrowLeft", "ArrowLeft", BIT_LEFT},
        {"b", "KeyB", BIT_B},                 {"B", "KeyB", BIT_B},  // with Shift
        {" ", "Space", BIT_B},                {"a", "KeyA", BIT_A},
        {"y", "KeyZ", BIT_Y},                 // the letter, not the place: a German keyboard
        {"Enter", "Enter", BIT_START},        {"Enter", "NumpadEnter", BIT_START},
        {"Escape", "Escape", BIT_SELECT},     {"Backspace", "Backspace", BIT_SELECT},
        {"PageUp", "PageUp", BIT_L},          {"r", "KeyR", BIT_R},
        {"+", "Equal", BIT_VOLUP},            {"=", "Equal", BIT_VOLUP},
        {"-", "Minus", BIT_VOLDOWN},          {"+", "NumpadAdd", BIT_VOLUP},
        {"8", "Numpad8", BIT_UP},             {"ArrowUp", "Numpad8", BIT_UP},  // Num Lock off
        {"7", "Numpad7", BIT_UPLEFT},         {"3", "Numpad3", BIT_DOWNRIGHT},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keyBit(webKeySym(c.key, c.code)), c.bit) << c.key << " / " << c.code;
}

TEST(WebKeys, OtherKeysAreNotTheGames) {
    const char* keys[][2] = {{"Tab", "Tab"}, {"Shift", "ShiftLeft"}, {"q", "KeyQ"},
                             {"8", "Digit8"}, {"é", "Digit2"}, {"", ""}, {"F5", "F5"},
                             {"Dead", "BracketLeft"}};
    for (const auto& k : keys) EXPECT_EQ(keyBit(webKeySym(k[0], k[1])), -1) << k[0];
}

// The word a fresh desktop key logic answers after these pad events.
uint32_t padWord(std::initializer_list<SDL_Event> events) {
    DesktopInput input;
    for (const SDL_Event& event : events) input.take(event, 0);
    return input.word(0);
}

SDL_Event pressed(WebPad& pad, int index, bool down = true, bool standard = true) {
    SDL_Event event;
    EXPECT_TRUE(pad.button(index, down, standard, &event)) << index;
    return event;
}

SDL_Event tilted(WebPad& pad, int axis, double value) {
    SDL_Event event;
    EXPECT_TRUE(pad.axis(axis, value, &event)) << axis;
    return event;
}

// The standard mapping's places, as the desktop's pad table reads a Linux
// pad's: south swaps, the shoulders raise, back and start are SELECT and START.
TEST(WebPad, StandardButtonsPressTheDesktopsPadButtons) {
    const int cases[][2] = {
        {0, BIT_B},       {1, BIT_A},      {2, BIT_Y},    {3, BIT_X},
        {4, BIT_L},       {5, BIT_R},      {8, BIT_SELECT}, {9, BIT_START},
        {12, BIT_UP},     {13, BIT_DOWN},  {14, BIT_LEFT}, {15, BIT_RIGHT},
    };
    for (const auto& c : cases) {
        WebPad pad;
        EXPECT_EQ(padWord({pressed(pad, c[0])}), 1u << c[1]) << "button " << c[0];
    }
    WebPad pad;
    SDL_Event event;
    for (int none : {6, 7, 10, 11, 16, 17, -1})  // triggers, stick presses, home
        EXPECT_FALSE(pad.button(none, true, true, &event)) << none;
}

TEST(WebPad, DpadHoldsEachDirectionApart) {
    WebPad pad;
    EXPECT_EQ(padWord({pressed(pad, 12), pressed(pad, 15)}), (1u << BIT_UP) | (1u << BIT_RIGHT));
    SDL_Event up = pressed(pad, 12, false);  // the d-pad is one hat: right stays held
    EXPECT_EQ(up.type, SDL_JOYHATMOTION);
    EXPECT_EQ(up.jhat.value, SDL_HAT_RIGHT);
}

TEST(WebPad, LeftStickPastTheDeadZoneIsADirection) {
    const struct {
        int axis;
        double value;
        uint32_t word;
    } cases[] = {
        {0, -1.0, 1u << BIT_LEFT}, {0, 0.9, 1u << BIT_RIGHT}, {1, -0.8, 1u << BIT_UP},
        {1, 1.5, 1u << BIT_DOWN},  {0, 0.3, 0},               {1, -0.3, 0},
    };
    for (const auto& c : cases) {
        WebPad pad;
        EXPECT_EQ(padWord({tilted(pad, c.axis, c.value)}), c.word)
            << c.axis << " at " << c.value;
    }
    WebPad pad;
    SDL_Event event;
    EXPECT_FALSE(pad.axis(2, 1.0, &event));  // the right stick
    EXPECT_FALSE(pad.axis(0, std::nan(""), &event));
}

// A pad the browser cannot map keeps its own numbering, as SDL gives it.
TEST(WebPad, UnmappedPadKeepsItsNumbers) {
    WebPad pad;
    EXPECT_EQ(padWord({pressed(pad, 7, true, false)}), 1u << BIT_START);
    EXPECT_EQ(padWord({pressed(pad, 6, true, false)}), 1u << BIT_SELECT);
    SDL_Event event;
    EXPECT_FALSE(pad.button(12, true, false, &event));
}

}  // namespace
