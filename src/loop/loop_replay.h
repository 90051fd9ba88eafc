// A kept game played again, the same way on every host: read and refused in
// one line, started from the game's title, run by the driver at its own pace
// (loop_driver.h) or as fast as it runs, and the player's own settings and
// texts given back when it ends.
#ifndef PELMORA_LOOP_REPLAY_H
#define PELMORA_LOOP_REPLAY_H

#include <cstdint>
#include <string>

#include "keep/keep.h"

// Reads the replay at `path` for loopStartReplay: "" when this game can
// play it, else what it is ("is damaged", "was recorded by Pelmora 0.9 ...").
std::string loopLoadReplay(const std::string& path);

// Plays the replay loaded last from the game's title, from the next pass
// on; `ended` hears how it ended, with the game at its end, and the player's
// settings and texts come back once it returns. Answers why not ("" when it
// plays).
std::string loopStartReplay(void (*ended)(const ReplayOutcome& outcome));

// Runs every pass of the replay playing, as fast as they run.
void loopRunWholeReplay();

// Leaves the replay playing (`ended` hears it was left), or what is left of
// one that ended: the game goes back to its title as a paused game's SELECT
// sends it.
void loopLeaveReplay();

#endif
