// The kept games: each game recorded as it is played, or a recorded one
// played again. A platform that keeps or replays games hands every answer
// of the seam through these before the game sees it, and passes the game's
// observation points on; with nothing recorded or replayed they answer the
// live value unchanged. The game itself never knows.
#ifndef PELMORA_KEEP_H
#define PELMORA_KEEP_H

#include <cstdint>
#include <string>

#include "keep/keep_streams.h"
#include "keep/replay.h"
#include "platform/platform.h"

struct LoopStamps;

extern const char KEEP_GAME_VERSION[];

uint32_t keepTicks(uint32_t live);
long keepCalendar(long live);
void keepButtons(uint32_t* word);  // the word as the platform left it
bool keepQuit(bool live);
bool keepPause(bool live);
bool keepTouch(bool got, TouchPoint* point);  // the point as the platform took it
bool keepTouchScreen(bool live);

void keepBeginPass();
void keepNoteMode(int mode);  // at the top of setMode
void keepNoteLogicFrame();
void keepNoteRiseTick();

// From now on every game is recorded; each that ends is handed to
// `finished` with its whole header. `tooLong` hears of a game dropped for
// passing the replay's limits.
void keepRecordGames(void (*finished)(const Replay& replay), void (*tooLong)());

// How a replay ended: `reached` when the game ended where and as the replay
// says, else `why` not.
struct ReplayOutcome {
    bool reached = false;
    std::string why;
    uint32_t score = 0;  // the game's at the end
};

// Why this game cannot play the replay (it was made by another version of
// the game), for a one-line message; "" when it can.
std::string keepReplayRefusal(const Replay& replay);

// Sets a game standing on its title to the replay's start, and the loop's
// stamps to its, and answers from the replay from the next pass on. When the
// game has ended, or stopped fitting the replay, `ended` hears how, and the
// live answers return. Answers keepReplayRefusal's reason, having done
// nothing, when it has one.
std::string keepStartReplay(const Replay& replay, LoopStamps* stamps,
                            void (*ended)(const ReplayOutcome& outcome));
bool keepReplaying();

// For a platform that paces a replay before each pass: the tick the replay
// answers next (false when it holds no more), and the last one answered.
bool keepNextReplayTick(uint32_t* tick);
uint32_t keepLastTick();

// Ends a replay where it stands (`ended` hears why), the game sent back to
// its title, as a paused game's SELECT does.
void keepLeaveReplay();

// Nothing recorded or replayed from now on: the live answers, unchanged.
void keepStop();

#endif
