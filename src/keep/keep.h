// The kept games: each game recorded as it is played, or a recorded one
// played again, a pass at a time. The loop room hands every pass's inputs
// through keepPass at the pass's top and the game's changes of screen mode
// through keepNoteMode; with nothing recorded or replayed the inputs pass
// unchanged. The game itself never knows.
#ifndef PELMORA_KEEP_H
#define PELMORA_KEEP_H

#include <cstdint>
#include <string>

#include "keep/replay.h"
#include "loop/pass_input.h"

extern const char KEEP_GAME_VERSION[];

// At the top of every pass, the inputs it answers from: recorded while games
// are kept, or the replay's own put in their place while one plays. `carry`
// writes what a game that starts in this pass carries in.
void keepPass(PassInput* input, void (*carry)(Bytes* out));
void keepNoteMode(int mode);  // at the top of setMode

// From now on every game is recorded; each that ends is handed to
// `finished` with its whole header. `tooLong` hears of a game dropped for
// passing the replay's limits.
void keepRecordGames(void (*finished)(const Replay& replay), void (*tooLong)());

// How a replay ended: `reached` when the game ended where and as the replay
// says, else `why` not; `left` when the player left it.
struct ReplayOutcome {
    bool reached = false;
    bool left = false;
    std::string why;
    uint32_t score = 0;  // the game's at the end
};

// Why this game cannot play the replay (it was made by another version of
// the game), for a one-line message; "" when it can.
std::string keepReplayRefusal(const Replay& replay);

// Answers from the replay from the next pass on; the game and the loop stand
// where it began (loop/loop_replay.cpp sets them). When the game has ended,
// or stopped fitting the replay, `ended` hears how, and the live inputs
// return.
void keepStartReplay(const Replay& replay, void (*ended)(const ReplayOutcome& outcome));
bool keepReplaying();

// The tick of the replay's next pass (false when it holds no more).
bool keepNextReplayTick(uint32_t* tick);

// Ends a replay where it stands: `ended` hears that it was left.
void keepLeaveReplay();

// Nothing recorded or replayed from now on: the live inputs, unchanged.
void keepStop();

#endif
