// The sound effects, in loading order: the Game's chunk, the name the
// simulator reports and the load failure gives ("swap" and "swap sound"),
// and the file. Loading, freeing and naming all go by this one list.
#ifndef PELMORA_EFFECTS_H
#define PELMORA_EFFECTS_H

#include "core/game.h"

struct Effect {
    Mix_Chunk* Game::*chunk;
    const char* name;
    const char* path;
};

inline const Effect EFFECTS[] = {
    {&Game::swapSound, "swap", "data/sounds/swap.wav"},
    {&Game::popSound, "pop", "data/sounds/pop.wav"},
    {&Game::moveSound, "move", "data/sounds/move.wav"},
    {&Game::dingSound, "ding", "data/sounds/ding.wav"},
};

#endif
