// Where the kept things meet the one Game: what a game starts from, set
// again for a replay, and a digest of how it ended. No game file calls
// these; the platforms do, through keep.h.
#ifndef PELMORA_KEEP_GAME_H
#define PELMORA_KEEP_GAME_H

#include <cstdint>

#include "keep/replay.h"

// The game's part of a start (the stamps and the tick base are the seam's,
// kept by keep.cpp).
KeepStart keepCaptureStart();

// Sets a game standing on its title to `start`: the Endless menu shown as the
// starting pass found it, the settings, the gate, the word and the combo timer.
void keepApplyStart(const KeepStart& start);

// CRC-32 of the well, the waiting row and every number the simulator's
// dump shows but the tick and the menu's.
uint32_t keepStateDigest();

#endif
