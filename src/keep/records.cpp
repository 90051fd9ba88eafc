#include "keep/records.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace {

const char HEADING[] = "# Pelmora's records, written by the game: difficulty score date replay\n";
const std::size_t MOST_NAME = 64;

// A name that stays in its folder and in its line.
bool plainName(const std::string& name) {
    if (name.empty() || name.size() > MOST_NAME || name[0] == '.') return false;
    for (char c : name) {
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letter && c != '-' && c != '.' && c != '_') return false;
    }
    return true;
}

bool decimal(const std::string& text, uint64_t most, uint64_t* value) {
    if (text.empty() || text.size() > 19) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    *value = std::strtoull(text.c_str(), nullptr, 10);
    return *value <= most;
}

// "a b c d": exactly four words, one space between.
bool splitFour(const std::string& line, std::string (&words)[4]) {
    std::size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        std::size_t space = line.find(' ', at);
        if ((i < 3) != (space != std::string::npos)) return false;
        words[i] = line.substr(at, space == std::string::npos ? std::string::npos : space - at);
        at = space + 1;
    }
    return true;
}

}  // namespace

int recordRank(const RecordTable& table, int difficulty, uint32_t score) {
    if (score == 0 || difficulty < 0 || difficulty >= RECORD_DIFFICULTIES) return -1;
    const std::vector<Record>& rows = table.rows[difficulty];
    int rank = 0;
    while (rank < static_cast<int>(rows.size()) && rows[rank].score >= score) ++rank;
    return rank < RECORDS_KEPT ? rank : -1;
}

void insertRecord(RecordTable* table, int difficulty, const Record& record, Record* dropped) {
    *dropped = Record();
    int rank = recordRank(*table, difficulty, record.score);
    if (rank < 0) return;
    std::vector<Record>& rows = table->rows[difficulty];
    rows.insert(rows.begin() + rank, record);
    if (static_cast<int>(rows.size()) > RECORDS_KEPT) {
        *dropped = rows.back();
        rows.pop_back();
    }
}

std::string formatRecords(const RecordTable& table) {
    std::string text = HEADING;
    for (int difficulty = 0; difficulty < RECORD_DIFFICULTIES; ++difficulty)
        for (const Record& r : table.rows[difficulty]) {
            char line[160];
            std::snprintf(line, sizeof line, "%d %" PRIu32 " %" PRId64 " %s\n", difficulty,
                          r.score, r.date, r.replay.c_str());
            text += line;
        }
    return text;
}

bool parseRecords(const std::string& text, RecordTable* table) {
    if (text.compare(0, sizeof HEADING - 1, HEADING) != 0) return false;
    RecordTable read;
    std::set<std::string> names;  // a replay belongs to one record
    std::size_t start = sizeof HEADING - 1;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) return false;  // every line ends
        std::string words[4];
        if (!splitFour(text.substr(start, end - start), words)) return false;
        start = end + 1;
        uint64_t difficulty = 0, score = 0, date = 0;
        if (!decimal(words[0], RECORD_DIFFICULTIES - 1, &difficulty) ||
            !decimal(words[1], UINT32_MAX, &score) || !decimal(words[2], INT64_MAX, &date) ||
            !plainName(words[3]) || !names.insert(words[3]).second || score == 0 ||
            score % 10 != 0)
            return false;
        std::vector<Record>& rows = read.rows[difficulty];
        // Best first, and no more than kept.
        if (static_cast<int>(rows.size()) == RECORDS_KEPT ||
            (!rows.empty() && rows.back().score < score))
            return false;
        Record record;
        record.score = static_cast<uint32_t>(score);
        record.date = static_cast<int64_t>(date);
        record.replay = words[3];
        rows.push_back(record);
    }
    *table = read;
    return true;
}
