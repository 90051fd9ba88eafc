// The records and their replays, kept in one folder:
//   FOLDER/records          the table (records.h)
//   FOLDER/replays/NAME     each record's replay, NAME as the table says
// Each platform only says where the folder is. A table that cannot be read
// as one is set aside beside it (records.damaged-DATE) and a new one begun;
// a record whose replay is missing or damaged is set aside too (its replay
// renamed NAME.damaged). Each such thing is said in one line on standard
// output; a folder that cannot be read or written means no records this
// run, in one line, and the game plays on.
#ifndef PELMORA_KEEP_STORE_H
#define PELMORA_KEEP_STORE_H

#include <string>

#include "keep/records.h"
#include "keep/replay.h"

// Reads the table from `folder` ("": none, and nothing is kept).
void keepOpenStore(const std::string& folder);

const RecordTable& keepRecords();
uint32_t keepBestScore(int difficulty);  // 0 when the difficulty has no record

// A finished game: kept, with its replay, when it makes a record.
void keepStoreGame(const Replay& replay);

// Where a record's replay is.
std::string keepReplayPath(const Record& record);

#endif
