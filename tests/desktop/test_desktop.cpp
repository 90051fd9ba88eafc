// The desktop layer: key map, taps, repeat, focus, quit and the command line,
// driven by made-up SDL events on a clock of the test's own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/game.h"
#include "core/main.h"
#include "loop/loop.h"
#include "keep/keep_show.h"
#include "keep/keep_store.h"
#include "platform/desktop/desktop.h"
#include "platform/desktop/desktop_compat.h"
#include "platform/desktop/desktop_keep.h"
#include "platform/desktop/desktop_options.h"
#include "platform/settings/settings_file.h"
#include "platform/keys/desktop_input.h"
#include "platform/keys/desktop_keys.h"
#include "platform/platform.h"

namespace {

char configHome[] = "/tmp/pelmora-desktop-test.XXXXXX";  // the tests' own, never the user's

void removeConfigHome() {
    std::string pelmora = std::string(configHome) + "/pelmora";
    std::remove((pelmora + "/settings").c_str());
    std::remove((pelmora + "/settings.new").c_str());
    rmdir(pelmora.c_str());
    rmdir(configHome);
}

// Before the Game's construction: no window, no sound card, no settings but
// the tests' own.
__attribute__((constructor(101))) void headless() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!mkdtemp(configHome)) std::abort();
    setenv("XDG_CONFIG_HOME", configHome, 1);
    std::atexit(removeConfigHome);
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

SDL_Event keyEvent(SDLKey key, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    return event;
}

SDL_Event focusEvent(bool gain, Uint8 state = SDL_APPINPUTFOCUS) {
    SDL_Event event{};
    event.type = SDL_ACTIVEEVENT;
    event.active.gain = gain;
    event.active.state = state;
    return event;
}

SDL_Event padButton(int button, bool down, int which = 0) {
    SDL_Event event{};
    event.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    event.jbutton.which = static_cast<Uint8>(which);
    event.jbutton.button = static_cast<Uint8>(button);
    return event;
}

SDL_Event padHat(Uint8 value) {
    SDL_Event event{};
    event.type = SDL_JOYHATMOTION;
    event.jhat.value = value;
    return event;
}

SDL_Event padAxis(int axis, Sint16 value) {
    SDL_Event event{};
    event.type = SDL_JOYAXISMOTION;
    event.jaxis.axis = static_cast<Uint8>(axis);
    event.jaxis.value = value;
    return event;
}

uint32_t bitOf(int bit) { return 1u << bit; }

struct Timed {
    uint32_t at;
    SDL_Event event;
    bool afterRead;  // lands in the pass's second pump, after the word was read
};

struct Frames {
    std::vector<uint32_t> shown;     // frames whose word held the bit
    std::vector<uint32_t> accepted;  // frames in which the game's gate took it
};

// Passes one per millisecond from 0 to `until`, with the game's cadence: a
// logic frame once more than 15 ms have passed since the last. The frames
// ask the shared gate, as the title and a game do, for B, then START, then
// volume up; A and the others are never asked.
Frames run(const std::vector<Timed>& events, uint32_t until, int bit) {
    const struct {
        int bit, button;
    } ASKED[] = {{BIT_B, BTN_B}, {BIT_START, BTN_START}, {BIT_VOLUP, BTN_VOLUP}};
    DesktopInput input;
    Frames frames;
    uint32_t lastFrame = 0, lastPress = 0;
    for (uint32_t now = 0; now <= until; ++now) {
        for (const Timed& e : events)
            if (e.at == now && !e.afterRead) input.take(e.event, now);
        uint32_t word = input.word(now);
        for (const Timed& e : events)
            if (e.at == now && e.afterRead) input.take(e.event, now);
        if (now - lastFrame > 15) {
            if (word & bitOf(bit)) frames.shown.push_back(now);
            for (const auto& asked : ASKED) {
                if (now - lastPress < GATE_MS || !(word & bitOf(asked.bit))) continue;
                lastPress = now;
                input.pressAccepted(asked.button, now);
                if (asked.bit == bit) frames.accepted.push_back(now);
            }
            lastFrame = now;
            input.logicFrameDone();
        }
    }
    return frames;
}

std::vector<uint32_t> framesWith(const std::vector<Timed>& events, uint32_t until, int bit) {
    return run(events, until, bit).shown;
}

std::vector<uint32_t> every16(uint32_t from, uint32_t to) {
    std::vector<uint32_t> frames;
    for (uint32_t t = from; t <= to; t += 16) frames.push_back(t);
    return frames;
}

TEST(DesktopKeys, EachKeyInOneRowAndNoOtherKeyPresses) {
    std::vector<SDLKey> seen;
    for (int row = 0; row < KEY_ROW_COUNT; ++row)
        for (const KeyBit* k = KEY_ROWS[row].keys; k->key != SDLK_UNKNOWN; ++k) {
            EXPECT_EQ(std::count(seen.begin(), seen.end(), k->key), 0)
                << "key " << k->key << " again in " << KEY_ROWS[row].button;
            seen.push_back(k->key);
            EXPECT_EQ(keyBit(k->key), k->bit) << KEY_ROWS[row].button;
        }
    // The old letters press nothing now; the window keys are not buttons.
    for (SDLKey key : {SDLK_z, SDLK_c, SDLK_v, SDLK_s, SDLK_F1, SDLK_F11})
        EXPECT_EQ(keyBit(key), -1) << "key " << key;
}

std::vector<std::string> fileLines(const char* path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The lines from the first that starts with `from` up to the one before the
// first after it that starts with `to`, or that is empty when `to` is.
std::vector<std::string> linesBetween(const std::vector<std::string>& lines,
                                      const std::string& from, const std::string& to) {
    auto starts = [](const std::string& line, const std::string& head) {
        return head.empty() ? line.empty() : line.compare(0, head.size(), head) == 0;
    };
    auto first = std::find_if(lines.begin(), lines.end(), [&](auto& l) { return starts(l, from); });
    if (first == lines.end()) return {};
    auto last = std::find_if(first + 1, lines.end(), [&](auto& l) { return starts(l, to); });
    return {first, last};
}

std::string roff(std::string text) {
    for (std::size_t at = 0; (at = text.find('-', at)) != std::string::npos; at += 2)
        text.insert(at, "\\");
    return text;
}

// The README's key table, the manual page's KEYS and --help say what the key
// map the game uses says, row for row.
TEST(DesktopKeys, ReadmeManualPageAndHelpAgreeWithTheKeyMap) {
    std::vector<std::string> readme = {"| Console button | Keyboard | Pad (SDL joystick 0) |",
                                       "|---|---|---|"};
    std::vector<std::string> manual;
    std::string help = desktopHelpText();
    for (std::string::size_type at; (at = help.find("\n      ")) != std::string::npos;)
        help.replace(at, 7, " ");
    for (int row = 0; row < KEY_ROW_COUNT; ++row) {
        const KeyRow& r = KEY_ROWS[row];
        std::string pad = padWords(r), button = r.button, keyboard = r.keyboard;
        readme.push_back("| " + button + " | " + keyboard + " | " + (pad.empty() ? "" : pad + " ") +
                         "|");
        // "B (swap, choose)" reads ".B B \fR(swap, choose)": the aside in roman.
        std::size_t aside = button.find(" (");
        if (aside != std::string::npos) button.replace(aside, 1, " \\fR");
        manual.push_back(".TP");
        manual.push_back(".B " + button);
        manual.push_back(roff(char(std::toupper(keyboard[0])) + keyboard.substr(1)) + ".");
        if (!pad.empty()) manual.push_back("Pad: " + pad + ".");
        std::string line = std::string("  ") + r.button + ": " + keyboard;
        line += (pad.empty() ? "" : "; " + pad) + "\n";
        EXPECT_NE(help.find(line), std::string::npos) << "--help lacks: " << line;
    }
    std::vector<std::string> table = linesBetween(fileLines("README.md"), "| Console button", "");
    EXPECT_EQ(table, readme) << "README.md, the table under \"Keys on the desktop\"";
    std::vector<std::string> keys =
        linesBetween(fileLines("packaging/pelmora.6"), ".SH KEYS", ".SS");
    keys.erase(keys.begin(), std::find(keys.begin(), keys.end(), ".TP"));
    EXPECT_EQ(keys, manual) << "packaging/pelmora.6, section KEYS";
}

TEST(DesktopKeys, EveryPressReachesOneFrameAndDirectionsRepeatAfterTheDelay) {
    struct {
        const char* what;
        SDLKey key;
        int bit;
        uint32_t down, up;
        bool afterRead;
        std::vector<uint32_t> frames;
    } cases[] = {
        {"down and up within one pass", SDLK_DOWN, BIT_DOWN, 100, 100, false, {112}},
        {"a tap between the read and the frame", SDLK_DOWN, BIT_DOWN, 112, 112, true, {128}},
        {"a 100 ms tap is one step", SDLK_DOWN, BIT_DOWN, 100, 200, false, {112}},
        {"released just before the delay", SDLK_RIGHT, BIT_RIGHT, 100, 269, false, {112}},
        {"a keypad diagonal too", SDLK_KP7, BIT_UPLEFT, 100, 200, false, {112}},
        {"B within one pass", SDLK_b, BIT_B, 1000, 1000, false, {1008}},
        {"B held 400 ms is shown once", SDLK_SPACE, BIT_B, 1000, 1400, false, {1008}},
        {"A, which no frame asks for, once", SDLK_a, BIT_A, 1000, 1400, false, {1008}},
        {"START held", SDLK_RETURN, BIT_START, 1000, 1400, false, {1008}},
        {"volume up held, as the console's", SDLK_PLUS, BIT_VOLUP, 1000, 1041, false,
         {1008, 1024, 1040}},
    };
    for (const auto& c : cases) {
        std::vector<Timed> events = {{c.down, keyEvent(c.key, true), c.afterRead},
                                     {c.up, keyEvent(c.key, false), c.afterRead}};
        EXPECT_EQ(framesWith(events, 1600, c.bit), c.frames) << c.what;
    }

    // Held 400 ms: one step at once, then one per frame from 170 ms on.
    std::vector<uint32_t> held = {112};
    for (uint32_t t : every16(272, 496)) held.push_back(t);
    EXPECT_EQ(framesWith({{100, keyEvent(SDLK_DOWN, true), false},
                          {500, keyEvent(SDLK_DOWN, false), false}},
                         600, BIT_DOWN),
              held);
}

TEST(DesktopKeys, OnePressOneActionThroughTheSharedGate) {
    struct {
        const char* what;
        std::vector<Timed> events;
        int bit;
        std::vector<uint32_t> accepted;
    } cases[] = {
        {"a 400 ms hold of B, then a 60 ms tap",
         {{1000, keyEvent(SDLK_b, true), false}, {1400, keyEvent(SDLK_b, false), false},
          {1500, keyEvent(SDLK_b, true), false}, {1560, keyEvent(SDLK_b, false), false}},
         BIT_B, {1008, 1504}},
        {"a tap while the gate is closed acts when it opens",
         {{1000, keyEvent(SDLK_b, true), false}, {1005, keyEvent(SDLK_b, false), false},
          {1060, keyEvent(SDLK_b, true), false}, {1065, keyEvent(SDLK_b, false), false}},
         BIT_B, {1008, 1216}},
        {"START pressed just after B waits for the gate",
         {{1000, keyEvent(SDLK_b, true), false}, {1010, keyEvent(SDLK_RETURN, true), false}},
         BIT_START, {1216}},
        {"B and START in one frame: B first, START when the gate opens",
         {{1000, keyEvent(SDLK_RETURN, true), false}, {1001, keyEvent(SDLK_b, true), false}},
         BIT_START, {1216}},
        {"a tap before the first gate opens",
         {{50, keyEvent(SDLK_b, true), false}, {55, keyEvent(SDLK_b, false), false}},
         BIT_B, {208}},
        {"volume up held repeats with the gate",
         {{1000, keyEvent(SDLK_PLUS, true), false}, {1500, keyEvent(SDLK_PLUS, false), false}},
         BIT_VOLUP, {1008, 1216, 1424}},
        {"Return held across a loss of focus, pressed again after it",
         {{1000, keyEvent(SDLK_RETURN, true), false}, {1030, focusEvent(false), false},
          {1100, keyEvent(SDLK_RETURN, true), false}},
         BIT_START, {1008, 1216}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(run(c.events, 1700, c.bit).accepted, c.accepted) << c.what;
}

TEST(DesktopKeys, TwoKeysOfOneButtonAndARepressWithinAPass) {
    // Space let go while B is still down: one press.
    EXPECT_EQ(framesWith({{1000, keyEvent(SDLK_b, true), false},
                          {1004, keyEvent(SDLK_SPACE, true), false},
                          {1020, keyEvent(SDLK_SPACE, false), false},
                          {1050, keyEvent(SDLK_b, false), false}},
                         1300, BIT_B),
              (std::vector<uint32_t>{1008}));
    // Down, up, down again after the read: the second press gets its own frame.
    EXPECT_EQ(framesWith({{110, keyEvent(SDLK_UP, true), false},
                          {111, keyEvent(SDLK_UP, false), false},
                          {112, keyEvent(SDLK_UP, true), true},
                          {113, keyEvent(SDLK_UP, false), false}},
                         300, BIT_UP),
              (std::vector<uint32_t>{112, 128}));
}

TEST(DesktopKeys, PadButtonsHatAndStickLikeTheKeyboard) {
    EXPECT_EQ(framesWith({{1000, padButton(0, true), false}, {1000, padButton(0, false), false}},
                         1300, BIT_B),
              (std::vector<uint32_t>{1008}));
    EXPECT_EQ(framesWith({{1000, padButton(7, true), false}}, 1400, BIT_START),
              (std::vector<uint32_t>{1008}));
    EXPECT_TRUE(framesWith({{1000, padButton(0, true, 1), false}}, 1300, BIT_B).empty())
        << "only joystick 0 counts";

    std::vector<uint32_t> held = {112};
    for (uint32_t t : every16(272, 400)) held.push_back(t);
    EXPECT_EQ(framesWith({{100, padHat(SDL_HAT_RIGHTUP), false}}, 400, BIT_RIGHT), held);
    EXPECT_EQ(framesWith({{100, padHat(SDL_HAT_RIGHTUP), false}}, 400, BIT_UP), held);
    EXPECT_EQ(framesWith({{100, padAxis(0, -20000), false}, {150, padAxis(0, -100), false}},
                         400, BIT_LEFT),
              (std::vector<uint32_t>{112}));
    EXPECT_TRUE(framesWith({{100, padAxis(1, 15000), false}}, 400, BIT_DOWN).empty())
        << "inside the dead zone";
}

// The word a pad button makes at once, with the pad numbered and its swap
// button chosen so.
uint32_t padButtonWord(PadNumbering numbering, SwapButton swap, int button) {
    DesktopInput input;
    input.usePad(numbering, swap);
    input.take(padButton(button, true), 10);
    return input.word(10);
}

// Each button by its number, as SDL 1.2 numbers a Linux pad's and as
// sdl12-compat a game controller's (its d-pad four buttons); the console's
// layout moves the four face buttons only.
TEST(DesktopKeys, PadButtonsByNumberingAndSwapButton) {
    const int NOTHING = -1;
    const struct {
        PadNumbering numbering;
        int button;
        int south, console;  // the bit pressed with each swap button
    } cases[] = {
        {PAD_LINUX, 0, BIT_B, BIT_X},       {PAD_LINUX, 1, BIT_A, BIT_B},
        {PAD_LINUX, 2, BIT_Y, BIT_A},       {PAD_LINUX, 3, BIT_X, BIT_Y},
        {PAD_LINUX, 4, BIT_L, BIT_L},       {PAD_LINUX, 5, BIT_R, BIT_R},
        {PAD_LINUX, 6, BIT_SELECT, BIT_SELECT}, {PAD_LINUX, 7, BIT_START, BIT_START},
        {PAD_LINUX, 8, NOTHING, NOTHING},   {PAD_LINUX, 11, NOTHING, NOTHING},
        {PAD_GAME_CONTROLLER, 0, BIT_B, BIT_X}, {PAD_GAME_CONTROLLER, 1, BIT_A, BIT_B},
        {PAD_GAME_CONTROLLER, 2, BIT_Y, BIT_A}, {PAD_GAME_CONTROLLER, 3, BIT_X, BIT_Y},
        {PAD_GAME_CONTROLLER, 4, BIT_SELECT, BIT_SELECT},
        {PAD_GAME_CONTROLLER, 5, NOTHING, NOTHING},  // guide
        {PAD_GAME_CONTROLLER, 6, BIT_START, BIT_START},
        {PAD_GAME_CONTROLLER, 7, NOTHING, NOTHING},  // stick presses
        {PAD_GAME_CONTROLLER, 8, NOTHING, NOTHING},
        {PAD_GAME_CONTROLLER, 9, BIT_L, BIT_L},     {PAD_GAME_CONTROLLER, 10, BIT_R, BIT_R},
        {PAD_GAME_CONTROLLER, 11, BIT_UP, BIT_UP},  {PAD_GAME_CONTROLLER, 12, BIT_DOWN, BIT_DOWN},
        {PAD_GAME_CONTROLLER, 13, BIT_LEFT, BIT_LEFT},
        {PAD_GAME_CONTROLLER, 14, BIT_RIGHT, BIT_RIGHT},
        {PAD_GAME_CONTROLLER, 15, NOTHING, NOTHING},  // beyond the d-pad
        {PAD_GAME_CONTROLLER, 31, NOTHING, NOTHING},
        {PAD_GAME_CONTROLLER, 255, NOTHING, NOTHING},
    };
    for (const auto& c : cases) {
        const int bits[] = {c.south, c.console};
        for (SwapButton swap : {SWAP_SOUTH, SWAP_CONSOLE})
            EXPECT_EQ(padButtonWord(c.numbering, swap, c.button),
                      bits[swap] == NOTHING ? 0u : bitOf(bits[swap]))
                << (c.numbering == PAD_LINUX ? "Linux" : "game controller") << " button "
                << c.button << (swap == SWAP_SOUTH ? ", B south" : ", the console's layout");
    }
}

// Half a second of both on the pad, whichever numbering; the keyboard's
// Enter and Escape, or the pad's START alone, never.
TEST(DesktopKeys, PadStartAndSelectHeldTogetherAskToEnd) {
    const struct {
        PadNumbering numbering;
        int start, select;
    } pads[] = {{PAD_LINUX, 7, 6}, {PAD_GAME_CONTROLLER, 6, 4}};
    for (const auto& p : pads) {
        DesktopInput input;
        input.usePad(p.numbering, SWAP_CONSOLE);
        input.take(padButton(p.start, true), 1000);
        EXPECT_FALSE(input.quitHeld(3000)) << "START alone";
        input.take(padButton(p.select, true), 1100);
        EXPECT_FALSE(input.quitHeld(1100 + QUIT_HOLD_MS - 1));
        EXPECT_TRUE(input.quitHeld(1100 + QUIT_HOLD_MS));
        input.take(padButton(p.start, false), 1700);
        EXPECT_FALSE(input.quitHeld(3000)) << "let go";
        input.take(padButton(p.start, true), 4000);
        EXPECT_FALSE(input.quitHeld(4000 + QUIT_HOLD_MS - 1)) << "held together anew";
        EXPECT_TRUE(input.quitHeld(4000 + QUIT_HOLD_MS));
    }
    DesktopInput input;
    input.take(keyEvent(SDLK_RETURN, true), 1000);
    input.take(keyEvent(SDLK_ESCAPE, true), 1000);
    EXPECT_FALSE(input.quitHeld(5000)) << "the keyboard";
}

TEST(DesktopKeys, FocusLossReleasesKeysAndAsksForAPauseUntilItComesBack) {
    // A key let go in another window sends no key-up here.
    EXPECT_EQ(framesWith({{100, keyEvent(SDLK_DOWN, true), false},
                          {130, focusEvent(false), false}},
                         400, BIT_DOWN),
              (std::vector<uint32_t>{112}));

    DesktopInput input;
    EXPECT_FALSE(input.wantsPause());
    input.take(focusEvent(false), 10);
    EXPECT_TRUE(input.wantsPause());
    input.take(focusEvent(false, SDL_APPACTIVE), 20);  // iconified
    EXPECT_TRUE(input.wantsPause());
    input.take(focusEvent(true), 30);
    EXPECT_FALSE(input.wantsPause()) << "focus back";
    input.take(focusEvent(false, SDL_APPMOUSEFOCUS), 40);
    EXPECT_FALSE(input.wantsPause()) << "the mouse leaving is no loss of focus";
}

TEST(DesktopKeys, WindowKeysQueueOnePerPress) {
    DesktopInput input;
    input.take(keyEvent(SDLK_F3, true), 1);
    input.take(keyEvent(SDLK_F3, true), 2);  // a repeat without a key-up
    input.take(keyEvent(SDLK_F3, false), 3);
    input.take(keyEvent(SDLK_F11, true), 4);
    EXPECT_EQ(input.takeWindowKey(), WINDOW_KEY_SCALE_1 + 2);
    EXPECT_EQ(input.takeWindowKey(), WINDOW_KEY_FULL_SCREEN);
    EXPECT_EQ(input.takeWindowKey(), WINDOW_KEY_NONE);
    EXPECT_EQ(input.word(5), 0u);
}

TEST(DesktopOptions, CommandLines) {
    struct {
        std::vector<const char*> args;
        DesktopAction action;
        bool trace;
    } cases[] = {
        {{}, DESKTOP_RUN, false},
        {{"--trace"}, DESKTOP_RUN, true},
        {{"--help"}, DESKTOP_HELP, false},
        {{"--version"}, DESKTOP_VERSION, false},
        {{"--trace", "--help"}, DESKTOP_HELP, true},
        {{"--version", "--help"}, DESKTOP_HELP, false},
        {{"-h"}, DESKTOP_USAGE, false},
        {{"--trace", "extra"}, DESKTOP_USAGE, true},
        {{"--TRACE"}, DESKTOP_USAGE, false},
        {{""}, DESKTOP_USAGE, false},
        {{"--trace="}, DESKTOP_USAGE, false},
        {{"--replay", "kept.replay"}, DESKTOP_RUN, false},
        {{"--replay", "kept.replay", "--trace"}, DESKTOP_RUN, true},
        {{"--replay"}, DESKTOP_USAGE, false},
        {{"--replay", "a", "--replay", "b"}, DESKTOP_USAGE, false},
        {{"--fullscreen"}, DESKTOP_RUN, false},
        {{"--fullscreen=640x480", "--trace"}, DESKTOP_RUN, true},
        {{"--fullscreen", "--fullscreen"}, DESKTOP_USAGE, false},
        {{"--swap-button", "console"}, DESKTOP_RUN, false},
        {{"--swap-button", "south", "--trace"}, DESKTOP_RUN, true},
        {{"--swap-button", "east"}, DESKTOP_USAGE, false},
        {{"--swap-button"}, DESKTOP_USAGE, false},
        {{"--swap-button", "south", "--swap-button", "south"}, DESKTOP_USAGE, false},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv = {"pelmora"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        DesktopOptions options = parseDesktopArguments(static_cast<int>(argv.size()), argv.data());
        std::string line;
        for (const char* arg : c.args) line += std::string(arg) + " ";
        EXPECT_EQ(options.action, c.action) << line;
        if (c.action != DESKTOP_USAGE) {
            EXPECT_EQ(options.trace, c.trace) << line;
            EXPECT_EQ(options.replay != nullptr, line.find("--replay") == 0) << line;
        }
    }
    std::string usage = DESKTOP_USAGE_LINE;
    EXPECT_EQ(usage.find('\n'), usage.size() - 1) << "one line";
}

DesktopOptions parsed(std::vector<const char*> args) {
    args.insert(args.begin(), "pelmora");
    return parseDesktopArguments(static_cast<int>(args.size()), args.data());
}

// A screen's size, whole numbers, at least the game's own; a swap button.
TEST(DesktopOptions, FullScreenSizesAndSwapButtons) {
    const struct {
        const char* arg;
        int width, height;  // 0 x 0: as SDL reports; -1: refused
    } sizes[] = {
        {"--fullscreen", 0, 0},           {"--fullscreen=640x480", 640, 480},
        {"--fullscreen=720x720", 720, 720}, {"--fullscreen=320x240", 320, 240},
        {"--fullscreen=16383x16383", 16383, 16383}, {"--fullscreen=0854x0480", 854, 480},
        {"--fullscreen=", -1, -1},        {"--fullscreen=640", -1, -1},
        {"--fullscreen=640x", -1, -1},    {"--fullscreen=x480", -1, -1},
        {"--fullscreen=319x240", -1, -1}, {"--fullscreen=320x239", -1, -1},
        {"--fullscreen=16384x480", -1, -1}, {"--fullscreen=999999999x480", -1, -1},
        {"--fullscreen=640x480x16", -1, -1}, {"--fullscreen=640X480", -1, -1},
        {"--fullscreen=-640x480", -1, -1}, {"--fullscreen=640x480 ", -1, -1},
        {"--fullscreenx", -1, -1},        {"--full", -1, -1},
    };
    for (const auto& c : sizes) {
        DesktopOptions options = parsed({c.arg});
        if (c.width < 0) {
            EXPECT_EQ(options.action, DESKTOP_USAGE) << c.arg;
            continue;
        }
        EXPECT_EQ(options.action, DESKTOP_RUN) << c.arg;
        EXPECT_TRUE(options.fullScreen) << c.arg;
        EXPECT_EQ(options.screenWidth, c.width) << c.arg;
        EXPECT_EQ(options.screenHeight, c.height) << c.arg;
    }
    EXPECT_FALSE(parsed({}).fullScreen);
    EXPECT_EQ(parsed({}).swapButton, -1) << "as kept";
    EXPECT_EQ(parsed({"--swap-button", "south"}).swapButton, SWAP_SOUTH);
    EXPECT_EQ(parsed({"--swap-button", "console"}).swapButton, SWAP_CONSOLE);
}

TEST(DesktopSettingsFile, WhereItIs) {
    std::string config = getenv("XDG_CONFIG_HOME");
    EXPECT_EQ(settingsFilePath(), config + "/pelmora/settings");
    std::string home = getenv("HOME") ? getenv("HOME") : "";
    setenv("XDG_CONFIG_HOME", "relative/path", 1);  // ignored, as the standard says
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(settingsFilePath(), "/home/someone/.config/pelmora/settings");
    setenv("XDG_CONFIG_HOME", "", 1);
    EXPECT_EQ(settingsFilePath(), "/home/someone/.config/pelmora/settings");
    unsetenv("HOME");
    EXPECT_EQ(settingsFilePath(), "") << "nowhere to keep them";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    if (!home.empty()) setenv("HOME", home.c_str(), 1);
}

TEST(DesktopSettingsFile, DamagedFilesGiveDefaultsWhereTheyAreWrong) {
    char folder[] = "/tmp/pelmora-settings.XXXXXX";
    ASSERT_TRUE(mkdtemp(folder));
    std::string path = std::string(folder) + "/settings";
    SavedSettings defaults;
    SavedSettings german;
    german.language = 2;
    SavedSettings console;
    console.swapButton = SWAP_CONSOLE;
    struct {
        const char* what;
        std::string text;
        SettingsRead result;
        SavedSettings expected;
    } cases[] = {
        {"what the game writes", formatSettingsFile(german), SETTINGS_READ, german},
        {"one value", "language=2\n", SETTINGS_READ, german},
        {"no newline at the end", "language=2", SETTINGS_READ, german},
        {"empty", "", SETTINGS_DAMAGED, defaults},
        {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0\xff", 12), SETTINGS_DAMAGED, defaults},
        {"volume off the steps, language kept", "volume=100\nlanguage=2\n", SETTINGS_DAMAGED,
         german},
        {"out of range", "language=3\ndifficulty=4\nscale=5\nfullscreen=2\n",
         SETTINGS_DAMAGED, defaults},
        {"negative", "volume=-16\n", SETTINGS_DAMAGED, defaults},
        {"a huge number", "volume=99999999999999999999\n", SETTINGS_DAMAGED, defaults},
        {"spaces", "volume = 32\n", SETTINGS_DAMAGED, defaults},
        {"unknown key", "colour=3\n", SETTINGS_DAMAGED, defaults},
        {"too large to be ours", std::string(100000, '#'), SETTINGS_DAMAGED, defaults},
        {"the console's layout of the pad", "swapbutton=1\n", SETTINGS_READ, console},
        {"a swap button beyond the two", "swapbutton=2\nlanguage=2\n", SETTINGS_DAMAGED, german},
        {"a file from before the swap button",
         "# Pelmora's settings, written by the game.\n"
         "language=2\ndifficulty=0\nvolume=96\nscale=0\nfullscreen=0\n",
         SETTINGS_READ, german},
    };
    for (const auto& c : cases) {
        writeFile(path, c.text);
        SavedSettings read;
        EXPECT_EQ(readSettingsFile(path, &read), c.result) << c.what;
        EXPECT_TRUE(read == c.expected) << c.what;
    }
    SavedSettings read;
    EXPECT_EQ(readSettingsFile(std::string(folder) + "/absent", &read), SETTINGS_ABSENT);
    EXPECT_EQ(readSettingsFile(folder, &read), SETTINGS_UNREADABLE) << "a folder";
    EXPECT_TRUE(read == defaults);
    std::remove(path.c_str());
    rmdir(folder);
}

TEST(DesktopSettingsFile, WrittenWholeThroughARename) {
    char folder[] = "/tmp/pelmora-settings.XXXXXX";
    ASSERT_TRUE(mkdtemp(folder));
    // Two folders that do not exist yet, as on a first run.
    std::string path = std::string(folder) + "/config/pelmora/settings";
    SavedSettings kept;
    kept.language = 2;
    kept.difficulty = 3;
    kept.volume = 0;
    kept.scale = 4;
    kept.fullScreen = true;
    kept.swapButton = SWAP_CONSOLE;
    ASSERT_TRUE(writeSettingsFile(path, kept));
    SavedSettings read;
    EXPECT_EQ(readSettingsFile(path, &read), SETTINGS_READ);
    EXPECT_TRUE(read == kept);
    struct stat info;
    EXPECT_NE(stat((path + ".new").c_str(), &info), 0) << "no temporary file left";

    // Where a file stands in the folder's place nothing can be written.
    writeFile(std::string(folder) + "/blocked", "x");
    EXPECT_FALSE(writeSettingsFile(std::string(folder) + "/blocked/pelmora/settings", kept));
    EXPECT_EQ(fileText(std::string(folder) + "/blocked"), "x");
    std::remove(path.c_str());
    std::remove((std::string(folder) + "/blocked").c_str());
    rmdir((std::string(folder) + "/config/pelmora").c_str());
    rmdir((std::string(folder) + "/config").c_str());
    rmdir(folder);
}

// The real layer and the real game, on the test's clock.
uint32_t clockNow = 0;
uint32_t testClock() { return clockNow; }

class DesktopGame : public ::testing::Test {
protected:
    void SetUp() override {
        desktopUseClock(testClock);
        clockNow += 1000;  // past any gate an earlier test left
        settle();
        game.setMode(MODE_TITLE);
    }

    void send(const SDL_Event& event) { desktopFilterEvent(&event); }

    // Main-loop passes, one per millisecond, for `ms` milliseconds.
    void run(uint32_t ms) {
        for (uint32_t end = clockNow + ms; clockNow != end;) {
            ++clockNow;
            mainLoopPass(stamps);
        }
    }

    void tap(SDLKey key, uint32_t ms) {
        send(keyEvent(key, true));
        run(ms);
        send(keyEvent(key, false));
        run(300);  // past the shared gate
    }

    // Leaves no focus request or pending press behind.
    void settle() {
        send(focusEvent(true));
        run(50);
    }

    void startRunningGame() {
        game.setMode(MODE_PLAY);
        game.players[SHEET_COUNTDOWN].running = 0;
        Game::countdownEnd();
    }

    bool dingAfterFrame() {
        Mix_HaltChannel(-1);
        run(20);
        return Mix_Playing(-1) > 0;
    }

    LoopStamps stamps;
};

TEST_F(DesktopGame, KeyboardTapsWalkTheMenusIntoAGame) {
    tap(SDLK_b, 60);
    ASSERT_EQ(game.mode, MODE_MENU) << "B opens the menu from the title";
    tap(SDLK_b, 60);  // Endless Mode
    ASSERT_EQ(game.menu.selection, 0) << "on Difficulty";
    tap(SDLK_DOWN, 100);
    EXPECT_EQ(game.menu.selection, 1) << "a 100 ms tap moves one line";
    tap(SDLK_SPACE, 5);  // Start Game
    EXPECT_EQ(game.mode, MODE_PLAY);
}

TEST(DesktopRecords, WhereTheyAre) {
    const char* old = getenv("XDG_DATA_HOME");
    std::string kept = old ? old : "";
    setenv("XDG_DATA_HOME", "/data", 1);
    EXPECT_EQ(desktopDataPath(), "/data/pelmora");
    setenv("XDG_DATA_HOME", "relative", 1);  // ignored, as the standard says
    std::string home = getenv("HOME") ? getenv("HOME") : "";
    if (!home.empty() && home[0] == '/') {
        EXPECT_EQ(desktopDataPath(), home + "/.local/share/pelmora");
    }
    if (old) setenv("XDG_DATA_HOME", kept.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
}

// Shown over copies of the game's frames, never on them: the records table
// through A on the title, which takes the keys while it stands, and the best
// score at game over; a finished game is kept in the data folder.
TEST_F(DesktopGame, RecordsAreShownOverTheGamesFramesAndKept) {
    setenv("XDG_DATA_HOME", configHome, 1);
    testing::internal::CaptureStdout();
    desktopKeepGames();
    testing::internal::GetCapturedStdout();
    auto shownDiffers = [] {
        SDL_Surface* frame = game.screen;
        const Uint8* pixels = static_cast<const Uint8*>(frame->pixels);
        std::vector<Uint8> before(pixels, pixels + frame->pitch * frame->h);
        SDL_Surface* shown = keepDecorate(frame);
        EXPECT_EQ(std::memcmp(before.data(), frame->pixels, before.size()), 0) << "the game's own";
        return shown != frame &&
               std::memcmp(shown->pixels, frame->pixels, before.size()) != 0;
    };
    run(20);
    tap(SDLK_a, 60);
    EXPECT_TRUE(shownDiffers()) << "the table";
    tap(SDLK_b, 60);
    EXPECT_EQ(game.mode, MODE_TITLE) << "B took the table away and did not play";
    tap(SDLK_b, 60);
    EXPECT_EQ(game.mode, MODE_MENU);

    startRunningGame();
    EXPECT_FALSE(shownDiffers()) << "a running game is shown as it is";
    game.score = 120;
    game.gameOver = game.frozen = 1;
    run(20);
    EXPECT_TRUE(shownDiffers()) << "the best score at game over";
    tap(SDLK_b, 60);
    EXPECT_EQ(game.mode, MODE_TITLE);
    EXPECT_EQ(keepBestScore(game.difficulty), 120u);
    std::string records = fileText(std::string(configHome) + "/pelmora/records");
    EXPECT_NE(records.find("\n" + std::to_string(game.difficulty) + " 120 "), std::string::npos)
        << records;
    desktopStopKeeping();
    std::string data = std::string(configHome) + "/pelmora";
    EXPECT_EQ(std::system(("rm -r '" + data + "/replays' '" + data + "/records'").c_str()), 0);
}

TEST_F(DesktopGame, AHeldKeyActsOnceAndATapDuringTheGateActsWhenItOpens) {
    send(keyEvent(SDLK_b, true));
    run(400);
    send(keyEvent(SDLK_b, false));
    run(100);
    ASSERT_EQ(game.mode, MODE_MENU);
    EXPECT_STREQ(game.menu.entries[0].label, game.text(TXT_ENDLESS_MODE)) << "the main menu";
    tap(SDLK_b, 60);
    EXPECT_STREQ(game.menu.entries[0].label, game.text(TXT_DIFFICULTY)) << "the Endless menu";

    // Back to the main menu, and a tap 30 ms after the accepted press.
    tap(SDLK_DOWN, 20);
    tap(SDLK_DOWN, 20);
    send(keyEvent(SDLK_b, true));
    run(30);
    send(keyEvent(SDLK_b, false));
    ASSERT_STREQ(game.menu.entries[0].label, game.text(TXT_ENDLESS_MODE));
    send(keyEvent(SDLK_b, true));
    run(5);
    send(keyEvent(SDLK_b, false));
    run(300);
    EXPECT_STREQ(game.menu.entries[0].label, game.text(TXT_DIFFICULTY)) << "the second tap acted";
}

TEST_F(DesktopGame, ChangedSettingsAreWrittenAtTheNextFrame) {
    desktopApplySettings();
    int32_t volume = game.volume, language = game.language;
    game.changeVolume(volume == 0 ? VOLUME_STEP : -VOLUME_STEP);
    game.setLanguage(language == LANGUAGE_ENGLISH ? LANGUAGE_GERMAN : LANGUAGE_ENGLISH);
    run(20);
    SavedSettings read;
    ASSERT_EQ(readSettingsFile(settingsFilePath(), &read), SETTINGS_READ);
    EXPECT_EQ(read.volume, game.volume);
    EXPECT_EQ(read.language, game.language);
    game.setLanguage(language);
    game.setVolume(volume);
    run(20);
    ASSERT_EQ(readSettingsFile(settingsFilePath(), &read), SETTINGS_READ);
    EXPECT_EQ(read.volume, volume);
    EXPECT_EQ(read.language, language);
}

// As at a start after a run that kept other settings: the game takes them,
// and the mixer plays effects and music at the kept volume.
TEST_F(DesktopGame, SavedSettingsReachTheGameAndTheMixer) {
    desktopApplySettings();
    int32_t volume = game.volume, language = game.language, difficulty = game.difficulty;
    game.setVolume(volume == 32 ? 48 : 32);
    game.setLanguage(language == LANGUAGE_ENGLISH ? LANGUAGE_GERMAN : LANGUAGE_ENGLISH);
    game.setDifficulty(difficulty == 3 ? 2 : 3);
    run(20);
    int32_t keptVolume = game.volume, keptLanguage = game.language;
    int32_t keptDifficulty = game.difficulty;
    game.setVolume(VOLUME_START);
    game.setLanguage(LANGUAGE_ENGLISH);
    game.setDifficulty(0);
    desktopApplySettings();
    EXPECT_EQ(game.volume, keptVolume);
    EXPECT_EQ(Mix_Volume(-1, -1), keptVolume);
    EXPECT_EQ(Mix_VolumeMusic(-1), keptVolume);
    EXPECT_EQ(game.language, keptLanguage);
    EXPECT_EQ(game.difficulty, keptDifficulty);
    game.setVolume(volume);
    game.setLanguage(language);
    game.setDifficulty(difficulty);
    run(20);
}

TEST_F(DesktopGame, FocusLossPausesOnlyARunningGame) {
    struct {
        const char* what;
        void (*enter)();
        uint8_t frozenAfter;
    } cases[] = {
        {"title", [] { game.setMode(MODE_TITLE); }, 0},
        {"menu", [] { game.setMode(MODE_MENU); }, 0},
        {"countdown", [] { game.setMode(MODE_PLAY); }, 0},
        {"game over", [] {
             game.setMode(MODE_PLAY);
             game.players[SHEET_COUNTDOWN].running = 0;
             game.frozen = 1;
             game.gameOver = 1;
         }, 1},
    };
    for (const auto& c : cases) {
        settle();
        c.enter();
        int32_t mode = game.mode;
        send(focusEvent(false));
        EXPECT_FALSE(dingAfterFrame()) << c.what;
        EXPECT_EQ(game.frozen, c.frozenAfter) << c.what;
        EXPECT_EQ(game.mode, mode) << c.what;
    }

    settle();
    startRunningGame();
    send(focusEvent(false));
    EXPECT_TRUE(dingAfterFrame());
    EXPECT_EQ(game.frozen, 1);
    send(focusEvent(true));
    run(300);
    EXPECT_EQ(game.frozen, 1) << "focus back leaves the game paused";
    tap(SDLK_RETURN, 50);
    EXPECT_EQ(game.frozen, 0) << "START resumes";
}

TEST_F(DesktopGame, AFocusLossDuringTheCountdownPausesWhenPlayBegins) {
    game.setMode(MODE_PLAY);
    send(focusEvent(false));
    run(100);
    EXPECT_EQ(game.frozen, 0);
    game.players[SHEET_COUNTDOWN].running = 0;
    Game::countdownEnd();
    run(20);
    EXPECT_EQ(game.frozen, 1);

    settle();
    game.setMode(MODE_PLAY);
    send(focusEvent(false));
    run(100);
    send(focusEvent(true));
    startRunningGame();
    run(100);
    EXPECT_EQ(game.frozen, 0) << "focus came back before play began";
}

void quitThroughTheLoop() {
    std::fflush(stdout);
    dup2(STDERR_FILENO, STDOUT_FILENO);  // so the death test sees the line
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    desktopFilterEvent(&quit);
    LoopStamps stamps;
    mainLoopPass(stamps);
    std::fprintf(stderr, "still running\n");
    std::_Exit(9);
}

TEST(DesktopQuitDeathTest, AQuitRequestEndsTheGameAsQuitDoes) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(quitThroughTheLoop(), ::testing::ExitedWithCode(0), "^Game exited normally\n$");
}

// START and SELECT held on the pad through the layer and the loop, on a
// clock of this test's own.
uint32_t quitClock = 0;
uint32_t quitClockNow() { return quitClock; }

void startAndSelectHeldThroughTheLoop() {
    std::fflush(stdout);
    dup2(STDERR_FILENO, STDOUT_FILENO);
    desktopUseClock(quitClockNow);
    // The pad as the layer numbers it: a Linux pad's, or a game controller's
    // under sdl12-compat.
    bool linuxPad = desktopPadNumbering() == PAD_LINUX;
    SDL_Event start = padButton(linuxPad ? 7 : 6, true),
              select = padButton(linuxPad ? 6 : 4, true);
    desktopFilterEvent(&start);
    desktopFilterEvent(&select);
    LoopStamps stamps;
    for (int pass = 0; pass < 1000; ++pass) {
        ++quitClock;
        mainLoopPass(stamps);
    }
    std::fprintf(stderr, "still running\n");
    std::_Exit(9);
}

TEST(DesktopQuitDeathTest, ThePadsStartAndSelectHeldEndTheGameAsQuitDoes) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(startAndSelectHeldThroughTheLoop(), ::testing::ExitedWithCode(0),
                "Game exited normally\n$");
}

TEST(DesktopTrace, OnlyWhenAsked) {
    EXPECT_FALSE(platformTracing());
    ButtonDevice device{TEST_MODE_GATED};
    ::testing::internal::CaptureStdout();
    device.isPressed(BTN_START);
    desktopSetTrace(true);
    device.isPressed(BTN_START);
    desktopSetTrace(false);
    std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed.rfind("SDL_GetTicks(): ", 0), 0u) << printed;
    EXPECT_EQ(printed.find('\n'), printed.size() - 1) << "one line, from the traced test";
}

}  // namespace
