// The records: the ten best scores of each difficulty, best first, each
// with its date and the name of its replay file. A score equal to a kept
// one goes below it; a game of score 0 makes no record.
#ifndef PELMORA_KEEP_RECORDS_H
#define PELMORA_KEEP_RECORDS_H

#include <cstdint>
#include <string>
#include <vector>

#include "core/difficulty.h"

const int RECORDS_KEPT = 10;
const int RECORD_DIFFICULTIES = DIFFICULTY_COUNT;

struct Record {
    uint32_t score = 0;
    int64_t date = 0;    // when the game ended, seconds since 1970
    std::string replay;  // its file's name, in the records' folder
};

struct RecordTable {
    std::vector<Record> rows[RECORD_DIFFICULTIES];
};

// Where the score would stand, 0 for the best, or -1 when it makes no record.
int recordRank(const RecordTable& table, int difficulty, uint32_t score);

// Puts the record in its place; a record pushed off the end is moved to
// *dropped (its replay empty when none was).
void insertRecord(RecordTable* table, int difficulty, const Record& record, Record* dropped);

// The table's file: a comment line, then one line a record,
//   DIFFICULTY SCORE DATE REPLAY
// in decimal, the replay a plain file name.
std::string formatRecords(const RecordTable& table);
// False when the text is not such a file, in order and in range; the table
// is then left as it was.
bool parseRecords(const std::string& text, RecordTable* table);

#endif
