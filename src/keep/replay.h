// A replay: everything one game took from the seam, enough to play it again
// exactly. replay.cpp gives the file's layout byte by byte.
#ifndef PELMORA_KEEP_REPLAY_H
#define PELMORA_KEEP_REPLAY_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "keep/keep_bytes.h"
#include "input/touch.h"
#include "keep/keep_streams.h"

const uint16_t REPLAY_FORMAT = 2;
const uint32_t REPLAY_MAX_PASSES = 1u << 24;        // passes of the main loop in one game
const uint32_t REPLAY_MAX_STREAM_BYTES = 8u << 20;  // the answers, before deflating
const std::size_t REPLAY_MAX_FILE_BYTES = 9u << 20;     // the answers deflated, and the header

// What the game carries into a game from before it, as it stands when the
// pass that starts the game begins (the pass whose B press starts it).
struct KeepStart {
    uint8_t difficulty = 0;     // 0 easy to 3 evil
    uint8_t language = 1;       // 1 English, 2 German
    uint8_t volume = 96;        // 0 to 128 in steps of 16
    uint8_t flags = 0;          // KEEP_KEYBOARD_TEXTS, KEEP_TOUCH_TEXTS
    uint8_t menuSelection = 1;  // of the Endless menu, whose Start Game begins play
    uint32_t tickBase = 0;      // the last tick answered before the pass
    uint32_t logicStamp = 0;    // the main loop's stamps (core/main.h)
    uint32_t riseStamp = 0;
    uint32_t gatePress = 0;     // the gate's last accepted press, ms
    uint32_t word = 0;          // the button word read by the pass before
    uint8_t comboRunning = 0;   // the combo timer, which may outlive the last game
    uint8_t comboVisible = 0;
    uint8_t comboFrame = 0;
    uint32_t comboStep = 0;     // its lastStepTicks
    TouchCarry touch;           // a finger held, a drag going on, a tap's button waiting

    bool operator==(const KeepStart& other) const;
};
const uint8_t KEEP_KEYBOARD_TEXTS = 1;  // the pause screen names keys, not buttons
const uint8_t KEEP_TOUCH_TEXTS = 2;     // the prompts name taps (after the keys' texts)

enum ReplayEnd : uint8_t {
    REPLAY_END_LEFT_PLAY = 1,  // the game went back to the title: B after game over, or SELECT
    REPLAY_END_QUIT = 2,       // the host asked the game to end
};

struct ReplayHeader {
    std::string gameVersion;
    KeepStart start;
    uint8_t endKind = REPLAY_END_LEFT_PLAY;
    int64_t date = 0;     // when the game ended, seconds since 1970
    uint32_t score = 0;   // at the end
    uint32_t digest = 0;  // of the game's state at the end (keep_game.h)
    uint32_t passes = 0;  // of the main loop, from the starting pass to the end
};

// The answers, one stream a kind (keep_streams.h), in this order: the clock,
// the button word, the calendar, quit and pause requests, touches taken, and
// whether the screen takes touches.
enum ReplayStream { STREAM_TICKS, STREAM_WORDS, STREAM_CALENDAR, STREAM_QUIT, STREAM_PAUSE,
                    STREAM_TOUCHES, STREAM_TOUCH_SCREEN, STREAM_COUNT };

// How each stream is written.
StreamReader::Kind replayStreamKind(int stream);

struct Replay {
    ReplayHeader header;
    Bytes streams[STREAM_COUNT];
};

enum ReplayRead {
    REPLAY_READ,
    REPLAY_ABSENT,        // no such file
    REPLAY_UNREADABLE,    // not a regular file, or reading failed
    REPLAY_NOT_A_REPLAY,  // another kind of file
    REPLAY_OTHER_FORMAT,  // a replay of another format version
    REPLAY_TRUNCATED,
    REPLAY_DAMAGED,
};

// What a refused replay "is", for a one-line message: "is damaged".
const char* replayReadText(ReplayRead read);

Bytes encodeReplay(const Replay& replay);
ReplayRead decodeReplay(const uint8_t* data, std::size_t size, Replay* replay);

ReplayRead readReplayFile(const std::string& path, Replay* replay);

#endif
