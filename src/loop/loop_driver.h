// Runs the passes that have come due by a host's clock: a live game on a
// clock the loop steps itself (the browser, whose page may not loop for
// ever), and every replay on its own recorded ticks, at the player's pace.
// The loop decides when a pass runs; a host only hands over its clock and
// sleeps until loopDueIn says.
#ifndef PELMORA_LOOP_DRIVER_H
#define PELMORA_LOOP_DRIVER_H

#include <cstdint>

// However late the host calls, the game catches up this much of its own
// time and drops the rest, as a hidden page or a stalled machine would.
const uint32_t CATCH_UP_MS = 500;
// A replay runs this many times as fast while the player asks for it.
const uint32_t REPLAY_FAST = 4;
// A longer step of a replay's clock between two passes (the machine stalled
// or a page was hidden while it was recorded) is shown as this long.
const uint32_t REPLAY_LONGEST_STEP_MS = 2000;

// Runs every pass due by the host's `now` (ms, wrapping) and answers how
// many ran.
int loopRunDue(uint32_t now);
// Ms from `now` until the next pass is due (0: one is due now).
uint32_t loopDueIn(uint32_t now);
// The tick of the live pass being run on the loop's own clock, for a host
// without a clock of its own to answer with.
uint32_t loopSteppedTick();
// Whether an input that came at the host's time `at` belongs to the live
// pass being run (or one before it), and at which tick of the loop's clock
// it came.
bool loopInputDue(uint32_t at, uint32_t* tick);

// A replay's pace, for its keys: Space pauses, the right arrow switches
// between its own pace and REPLAY_FAST, Escape leaves it. True when `sym`
// (an SDLKey) is one of them, pressed or let go while a replay plays.
bool loopReplayKey(int sym, bool down, uint32_t now);
bool loopReplayPaused();
bool loopReplayFast();
// The game's time goes on from `now` as it stood, no later than its next
// pass: a page shown again drops the time it was hidden.
void loopAnchor(uint32_t now);

#endif
