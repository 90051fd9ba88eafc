// The seam's answers on the hosts whose games are kept (the desktop, the
// browser, the simulator): the clock, the calendar, the buttons, the quit
// and pause requests and the touches all come from one record a pass
// (pass_input.h), which the host hands over at the pass's top
// (platformReadPass) and the kept games record, or replace with a replay's.
// Outside the passes (the start, a test) the host is asked afresh.
#ifndef PELMORA_PASS_SEAM_H
#define PELMORA_PASS_SEAM_H

#include "core/bytes.h"
#include "loop/pass_input.h"

struct SDL_Surface;

// The host's inputs changed between passes (a test or a script set them):
// the next answer asks it again.
void loopReadAgain();
// Forgets the touches waiting for the game and a pause taken (the tests' reset).
void loopReset();

// What a host that shows the kept games splices in: `input` between a pass's
// inputs and the game (the records' table takes its presses and taps),
// `frame` over what the game drew (keep/keep_show.h). Once, at its start.
void loopSplice(void (*input)(PassInput* input), SDL_Surface* (*frame)(SDL_Surface* drawn));
// The frame as the host shows it: the game's own, or a copy of it with what
// the host splices in.
SDL_Surface* loopShownFrame(SDL_Surface* drawn);

// What a game starting now carries in: the game's part (core/carry.h) and
// the loop's (its stamps, the touches waiting for the game, a pause taken).
void loopCarryWrite(Bytes* out);
// Sets the game, standing on its title, and the loop to a carry; false,
// having changed nothing, when the bytes do not fit.
bool loopCarryRestore(const Bytes& carry);

#endif
