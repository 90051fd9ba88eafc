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

// The frame as the host shows it: the game's own, or a copy of it with what
// the kept games add (the records, the best score at game over).
SDL_Surface* loopShownFrame(SDL_Surface* drawn);

// What a game starting now carries in: the game's part (core/carry.h) and
// the loop's (its stamps, the touches waiting for the game, a pause taken).
void loopCarryWrite(Bytes* out);
// Sets the game, standing on its title, and the loop to a carry; false,
// having changed nothing, when the bytes do not fit.
bool loopCarryRestore(const Bytes& carry);

#endif
