#include "keep/keep_store.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>

#include "keep/keep_file.h"

namespace {

const std::size_t MOST_TABLE_BYTES = 16384;

std::string folder;
bool usable = false;  // the table was read, or begun, and may be written
bool complained = false;  // of writing, once a run
RecordTable table;

std::string tablePath() { return folder + "/records"; }

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

bool replayFits(const Record& record, int difficulty) {
    Replay replay;
    ReplayRead read = readReplayFile(keepReplayPath(record), &replay);
    // Another format's replay is not damaged: the game that made it cannot
    // be watched here, but its score is still the player's.
    if (read == REPLAY_OTHER_FORMAT) return true;
    if (read != REPLAY_READ) return false;
    const ReplayHeader& h = replay.header;
    return h.difficulty == difficulty && h.score == record.score && h.date == record.date;
}

bool writeTable() {
    std::string text = formatRecords(table);
    return writeWholeFile(tablePath(), Bytes(text.begin(), text.end()));
}

void cannotWrite() {
    if (!complained) say("Records cannot be written in " + folder + ": this game is not kept");
    complained = true;
}

// Sets aside every record whose replay is not its own, in one line.
void checkReplays() {
    int setAside = 0;
    for (int difficulty = 0; difficulty < RECORD_DIFFICULTIES; ++difficulty) {
        std::vector<Record>& rows = table.rows[difficulty];
        for (std::size_t i = 0; i < rows.size();) {
            if (replayFits(rows[i], difficulty)) {
                ++i;
                continue;
            }
            std::string path = keepReplayPath(rows[i]);
            std::rename(path.c_str(), (path + ".damaged").c_str());
            rows.erase(rows.begin() + static_cast<long>(i));
            ++setAside;
        }
    }
    if (setAside == 0) return;
    say("Records file " + tablePath() + ": " + std::to_string(setAside) +
        " record(s) without their own replay set aside");
    if (!writeTable()) cannotWrite();
}

bool named(const std::string& name) {
    for (const std::vector<Record>& rows : table.rows)
        for (const Record& row : rows)
            if (row.replay == name) return true;
    return false;
}

// DIFFICULTY-DATE-SCORE.replay, with -2, -3... should that be taken.
std::string freshName(int difficulty, const ReplayHeader& header) {
    std::string stem = std::to_string(difficulty) + "-" + std::to_string(header.date) + "-" +
                       std::to_string(header.score);
    for (int n = 1;; ++n) {
        Record probe;
        probe.replay = stem + (n > 1 ? "-" + std::to_string(n) : "") + ".replay";
        if (!named(probe.replay) && access(keepReplayPath(probe).c_str(), F_OK) != 0)
            return probe.replay;
    }
}

}  // namespace

void keepOpenStore(const std::string& where) {
    folder = where;
    table = RecordTable();
    usable = false;
    complained = false;
    if (folder.empty()) {
        say("Records are not kept: neither XDG_DATA_HOME nor HOME names a folder");
        return;
    }
    Bytes bytes;
    FileRead read = readWholeFile(tablePath(), MOST_TABLE_BYTES, &bytes);
    if (read == FILE_UNREADABLE) {
        say("Records file " + tablePath() + " cannot be read: records are not kept");
        return;
    }
    if (read == FILE_READ && parseRecords(std::string(bytes.begin(), bytes.end()), &table)) {
        usable = true;
        checkReplays();
        return;
    }
    if (read == FILE_ABSENT) {
        usable = true;
        return;
    }
    std::string aside = tablePath() + ".damaged-" + std::to_string(std::time(nullptr));
    for (int n = 2; access(aside.c_str(), F_OK) == 0; ++n)
        aside = tablePath() + ".damaged-" + std::to_string(std::time(nullptr)) + "-" +
                std::to_string(n);
    if (std::rename(tablePath().c_str(), aside.c_str()) != 0) {
        say("Records file " + tablePath() + " is damaged and cannot be set aside: records are "
            "not kept");
        return;
    }
    say("Records file " + tablePath() + " is damaged: set aside as " + aside +
        ", a new table begun");
    usable = true;
}

const RecordTable& keepRecords() { return table; }

uint32_t keepBestScore(int difficulty) {
    if (difficulty < 0 || difficulty >= RECORD_DIFFICULTIES) return 0;
    const std::vector<Record>& rows = table.rows[difficulty];
    return rows.empty() ? 0 : rows.front().score;
}

void keepStoreGame(const Replay& replay) {
    const ReplayHeader& header = replay.header;
    int difficulty = header.difficulty;
    if (!usable || recordRank(table, difficulty, header.score) < 0) return;
    Record record;
    record.score = header.score;
    record.date = header.date;
    record.replay = freshName(difficulty, header);
    std::string path = keepReplayPath(record);
    Bytes bytes = encodeReplay(replay);
    if (bytes.empty() || !writeWholeFile(path, bytes)) {
        cannotWrite();
        return;
    }
    RecordTable before = table;
    Record dropped;
    insertRecord(&table, difficulty, record, &dropped);
    if (!writeTable()) {
        table = before;
        unlink(path.c_str());
        cannotWrite();
        return;
    }
    if (!dropped.replay.empty()) unlink(keepReplayPath(dropped).c_str());
}

std::string keepReplayPath(const Record& record) { return folder + "/replays/" + record.replay; }
