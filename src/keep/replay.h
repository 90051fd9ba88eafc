// A replay: what one game carried in from before it and the inputs of each
// of its passes, enough to play it again exactly. replay.cpp gives the
// file's layout byte by byte.
#ifndef PELMORA_KEEP_REPLAY_H
#define PELMORA_KEEP_REPLAY_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/bytes.h"
#include "keep/keep_streams.h"
#include "loop/pass_input.h"

const uint16_t REPLAY_FORMAT = 3;
const uint32_t REPLAY_MAX_PASSES = 1u << 24;        // passes of the main loop in one game
const uint32_t REPLAY_MAX_STREAM_BYTES = 8u << 20;  // the passes' fields, before deflating
const std::size_t REPLAY_MAX_FILE_BYTES = 9u << 20;  // the fields deflated, and the header
const std::size_t REPLAY_MAX_CARRY_BYTES = 1024;

enum ReplayEnd : uint8_t {
    REPLAY_END_LEFT_PLAY = 1,  // the game went back to the title: B after game over, or SELECT
    REPLAY_END_QUIT = 2,       // the host asked the game to end
};

struct ReplayHeader {
    std::string gameVersion;
    uint8_t difficulty = 0;  // a Difficulty: the records' table the game belongs to
    uint8_t endKind = REPLAY_END_LEFT_PLAY;
    int64_t date = 0;     // when the game ended, seconds since 1970
    uint32_t score = 0;   // at the end
    uint32_t digest = 0;  // of the game's state at the end (keep_digest.cpp)
    uint32_t passes = 0;  // of the main loop, from the starting pass to the end
    // What the game and the loop carried in, as the starting pass began
    // (loop/loop_carry.h): bytes to this room.
    Bytes carry;
};

// How each field of a pass is written, in the order of PELMORA_PASS_FIELDS.
StreamKind replayStreamKind(int field);
// "ticks", "button words" and so on, for messages.
const char* replayStreamName(int field);

struct Replay {
    ReplayHeader header;
    Bytes streams[PASS_FIELD_COUNT];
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
