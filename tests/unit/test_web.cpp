// The browser build's pieces that need no browser: its rand() against
// glibc's, and its keys against the desktop's map.
#include <gtest/gtest.h>

#include <cstdlib>

#include "input/buttons.h"
#include "platform/keys/desktop_input.h"
#include "platform/web/glibc_random.h"
#include "platform/web/web_keys.h"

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

}  // namespace
