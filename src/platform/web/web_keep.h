// The page's kept games: every game recorded through keep.h, the records and
// their replays in the page's storage beside the settings (web_storage.js
// mounts it; written back after each change), the records drawn over the
// frames as on the desktop, and the page's controls for them.
#ifndef PELMORA_WEB_KEEP_H
#define PELMORA_WEB_KEEP_H

#include "platform/platform.h"

// Before the game starts: the records read, every game recorded from now on.
void webKeepGames();

// The records over the frames, as keepShowRecordsOn, unless the page's
// address says records=hidden; the title has no hint (the page's Scores
// control stands for it).
void webShowRecords(bool on);

// The page's storage written back, when the page keeps one.
void webKeepStored();

// True when a touch belongs to the records' table rather than the game: while
// it stands, a tap leaves it.
bool webRecordsTakeTouch(const TouchPoint& point);

// A line for the page's status, and its log.
void webKeepSay(const char* line);

#endif
