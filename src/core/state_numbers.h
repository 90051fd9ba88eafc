// The numbers of the game's state that the simulator's `dump` shows and a
// kept game's end is checked by (keep/keep_digest.cpp), in that order: one
// row each, so the two never list them apart.
#ifndef PELMORA_STATE_NUMBERS_H
#define PELMORA_STATE_NUMBERS_H

#include "core/game.h"

//   X(name, value of the one game)
#define PELMORA_STATE_NUMBERS(X)                     \
    X(score, game.score)                             \
    X(speed, game.speed)                             \
    X(clearedGroups, game.clearedGroups)             \
    X(combo, game.combo)                             \
    X(riseOffset, game.riseOffset)                   \
    X(cursorX, game.cursorX)                         \
    X(cursorY, game.cursorY)                         \
    X(frozen, game.frozen)                           \
    X(gameOver, game.gameOver)                       \
    X(countdownFreeze, game.countdownFreeze)         \
    X(riseBlocked, game.riseBlocked)                 \
    X(volume, game.volume)                           \
    X(language, game.language)                       \
    X(difficulty, game.difficulty)

#endif
