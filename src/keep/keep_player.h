// Answers the game from a replay, in the order it was recorded. Any answer
// the game asks for that the replay does not hold, or a game that ends
// elsewhere than the replay's did, ends the playing with a reason: a
// replay is never played on past where it stops fitting the game.
#ifndef PELMORA_KEEP_PLAYER_H
#define PELMORA_KEEP_PLAYER_H

#include <string>

#include "keep/keep_streams.h"
#include "keep/replay.h"

// "ticks", "button words" and so on, for messages.
const char* replayStreamName(int stream);

class KeepPlayer {
public:
    KeepPlayer() = default;
    KeepPlayer(const KeepPlayer&) = delete;  // its readers point into its own streams
    KeepPlayer& operator=(const KeepPlayer&) = delete;

    // Takes the replay's streams; its header's start is the caller's to set.
    void load(const Replay& replay);

    // Each answers false when the replay holds no more of that kind.
    bool tick(uint32_t* value) { return readers[STREAM_TICKS].nextTick(value); }
    // The next tick, left to be answered.
    bool peekTick(uint32_t* value) const {
        StreamReader ahead = readers[STREAM_TICKS];
        return ahead.nextTick(value);
    }
    bool word(uint32_t* value) { return readers[STREAM_WORDS].nextWord(value); }
    bool calendar(int64_t* value) { return readers[STREAM_CALENDAR].nextCalendar(value); }
    bool quit(bool* value) { return readers[STREAM_QUIT].nextFlag(value); }
    bool pause(bool* value) { return readers[STREAM_PAUSE].nextFlag(value); }
    bool touch(bool* got, KeepTouch* point) {
        return readers[STREAM_TOUCHES].nextTouch(got, point);
    }
    bool touchScreen(bool* value) { return readers[STREAM_TOUCH_SCREEN].nextFlag(value); }
    // False once the passes of the replay are all played.
    bool beginPass();
    uint32_t passesPlayed() const { return played; }

    // Why the game ending now, as `endKind`, is not the replay's end; empty
    // when it is.
    std::string endMismatch(uint8_t endKind, uint32_t score, uint32_t digest) const;

private:
    ReplayHeader header;
    StreamReader readers[STREAM_COUNT];
    Bytes streams[STREAM_COUNT];
    uint32_t played = 0;
};

#endif
