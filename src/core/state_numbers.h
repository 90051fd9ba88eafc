// The numbers of the game's state that the simulator's `dump` shows and a
// kept game's end is checked by (keep/keep_digest.cpp), in that order: one
// row each, so the two never list them apart.
#ifndef PELMORA_STATE_NUMBERS_H
#define PELMORA_STATE_NUMBERS_H

#include "core/game.h"

//   X(name): the field `name` of the one game
#define PELMORA_STATE_NUMBERS(X)                                                        \
    X(score) X(speed) X(clearedGroups) X(combo) X(riseOffset) X(cursorX) X(cursorY)    \
    X(frozen) X(gameOver) X(countdownFreeze) X(riseBlocked) X(volume) X(language) X(difficulty)

#endif
