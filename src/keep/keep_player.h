// Answers the passes of a replay, one record at a time. A game that ends
// elsewhere than the replay's did ends the playing with a reason: a replay
// is never played on past where it stops fitting the game.
#ifndef PELMORA_KEEP_PLAYER_H
#define PELMORA_KEEP_PLAYER_H

#include <string>

#include "keep/replay.h"

class KeepPlayer {
public:
    KeepPlayer() = default;
    KeepPlayer(const KeepPlayer&) = delete;  // its readers point into its own streams
    KeepPlayer& operator=(const KeepPlayer&) = delete;

    void load(const Replay& replay);

    // The next pass's inputs; false once every pass is played.
    bool next(PassInput* input);
    // The next pass's tick, left to be answered.
    bool peekTick(uint32_t* tick) const;
    uint32_t passesPlayed() const { return played; }

    // Why the game ending now, as `endKind`, is not the replay's end; empty
    // when it is.
    std::string endMismatch(uint8_t endKind, uint32_t score, uint32_t digest) const;

private:
    ReplayHeader header;
    StreamReader readers[PASS_FIELD_COUNT];
    Bytes streams[PASS_FIELD_COUNT];
    uint32_t played = 0;
};

#endif
