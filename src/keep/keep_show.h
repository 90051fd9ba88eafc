// What the desktop shows of the records, in the game's own look: the game's
// fonts and texts (both languages) over its darkening. Each draws on a copy
// of the game's frame; the game's own screen is never touched.
#ifndef PELMORA_KEEP_SHOW_H
#define PELMORA_KEEP_SHOW_H

#include <cstdint>

#include <SDL/SDL.h>

#include "keep/records.h"

// At game over: the best score of the difficulty before this game (none
// when there was none), and a mark when this game has beaten it.
void keepShowBest(SDL_Surface* frame, uint32_t best, bool beaten);

// On the title: how to reach the records.
void keepShowRecordsHint(SDL_Surface* frame);

// The records of one difficulty, over the darkened title.
void keepShowRecords(SDL_Surface* frame, const RecordTable& table, int difficulty);

#endif
