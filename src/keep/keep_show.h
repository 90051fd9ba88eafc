// What a platform that keeps games shows of the records, in the game's own
// look: the game's fonts and texts (both languages) over its darkening,
// drawn on a copy of the game's frame; the game's own screen is never
// touched. The console shows none of it.
#ifndef PELMORA_KEEP_SHOW_H
#define PELMORA_KEEP_SHOW_H

#include <cstdint>
#include <string>

#include <SDL/SDL.h>

#include "keep/records.h"
#include "loop/pass_input.h"

// At game over: the best score of the difficulty before this game (none
// when there was none), and a mark when this game has beaten it.
void keepShowBest(SDL_Surface* frame, uint32_t best, bool beaten);

// On the title: how to reach the records.
void keepShowRecordsHint(SDL_Surface* frame);

// The records of one difficulty, over the darkened title.
void keepShowRecords(SDL_Surface* frame, const RecordTable& table, int difficulty);

// The records on the screen, for the platform's own calls: on from the
// platform's start (not while a replay plays), off for good when stopped.
// Without the hint the title is the game's own until the table is asked
// for (the page shows a control of its own).
void keepShowRecordsOn(bool on, bool hint = true);

// Between a pass's inputs and the game: A on the title shows the records
// (left and right change the difficulty, any other press leaves them);
// while they stand, and until every button is let go after, the game gets
// no buttons; a touch while they stand is theirs, and a lifted finger
// leaves them.
void keepFilterInput(PassInput* input);

// The table for a platform's own control (a page's button): shown on the
// title at the game's difficulty, or hidden; the next difficulty while shown.
void keepShowRecordsTable(bool shown);
bool keepRecordsTableShown();
int keepRecordsTableDifficulty();
void keepRecordsNextDifficulty();
// A Scores control: the table on the title, then its next difficulty.
void keepRecordsControl();
// What such controls show, as bits: 1 the title, 2 the table, 4 its
// difficulty's best has a replay, 8 a replay plays; the table's difficulty
// from bit 8.
int keepRecordsState();
// The replay of the best game of the table's difficulty, or "" with none.
std::string keepBestReplayPath();

// The frame as the platform shows it: the game's own, or a copy of it with
// the records' additions (the best score at game over, the way to the
// records on the title, the records themselves).
SDL_Surface* keepDecorate(SDL_Surface* frame);

#endif
