// The records: best first, ten a difficulty, each difficulty its own, kept
// across a restart with their replays; a damaged table or replay is set
// aside with one line (a replay of another format version is kept), and a
// table that cannot be read is never written over.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>

#include <string>
#include <vector>

#include "keep/keep_file.h"
#include "keep/keep_store.h"
#include "support.h"

namespace {

class KeepRecords : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/pelmora-records.XXXXXX";
        ASSERT_TRUE(mkdtemp(name));
        folder = std::string(name) + "/pelmora";
    }
    void TearDown() override {
        keepOpenStore("");
        std::string parent = folder.substr(0, folder.rfind('/'));
        ASSERT_EQ(std::system(("rm -rf '" + parent + "'").c_str()), 0);
    }

    // Opens the store afresh, as a new run of the game would; answers its lines.
    std::string reopen() {
        testing::internal::CaptureStdout();
        keepOpenStore(folder);
        return testing::internal::GetCapturedStdout();
    }

    std::vector<std::string> files(const std::string& sub) {
        std::vector<std::string> names;
        if (DIR* dir = opendir((folder + sub).c_str())) {
            while (dirent* entry = readdir(dir))
                if (entry->d_name[0] != '.') names.push_back(entry->d_name);
            closedir(dir);
        }
        return names;
    }

    std::string folder;
};

Replay keptGame(int difficulty, uint32_t score, int64_t date) {
    Replay replay = onePassReplay("1.0.0");
    replay.header.difficulty = static_cast<uint8_t>(difficulty);
    replay.header.score = score;
    replay.header.date = date;
    return replay;
}

std::vector<uint32_t> scores(int difficulty) {
    std::vector<uint32_t> list;
    for (const Record& r : keepRecords().rows[difficulty]) list.push_back(r.score);
    return list;
}

}  // namespace

TEST_F(KeepRecords, BestFirstTenADifficultyKeptAcrossARestart) {
    EXPECT_EQ(reopen(), "");  // no folder yet: an empty table, nothing to say
    const uint32_t easy[] = {50, 200, 10, 200, 0, 120, 90, 300, 40, 70, 60, 80, 30, 20};
    int64_t date = 1000;
    for (uint32_t score : easy) keepStoreGame(keptGame(0, score, ++date));
    keepStoreGame(keptGame(3, 20, ++date));
    keepStoreGame(keptGame(3, 500, ++date));
    keepStoreGame(keptGame(2, 0, ++date));

    const std::vector<uint32_t> bestEasy = {300, 200, 200, 120, 90, 80, 70, 60, 50, 40};
    EXPECT_EQ(scores(0), bestEasy);
    // Of two equal scores the earlier stands first.
    EXPECT_LT(keepRecords().rows[0][1].date, keepRecords().rows[0][2].date);
    EXPECT_EQ(scores(3), (std::vector<uint32_t>{500, 20}));
    EXPECT_TRUE(scores(1).empty() && scores(2).empty());
    EXPECT_EQ(keepBestScore(0), 300u);
    EXPECT_EQ(keepBestScore(2), 0u);
    // A replay for every record and none for the scores pushed out.
    EXPECT_EQ(files("/replays").size(), 12u);
    for (const Record& r : keepRecords().rows[0]) {
        Replay replay;
        ASSERT_EQ(readReplayFile(keepReplayPath(r), &replay), REPLAY_READ);
        EXPECT_EQ(replay.header.score, r.score);
    }

    EXPECT_EQ(reopen(), "");
    EXPECT_EQ(scores(0), bestEasy);
    EXPECT_EQ(scores(3), (std::vector<uint32_t>{500, 20}));
    keepStoreGame(keptGame(0, 40, ++date));  // equal to the last: not above it, so not kept
    keepStoreGame(keptGame(0, 45, ++date));
    EXPECT_EQ(scores(0).back(), 45u);
    EXPECT_EQ(files("/replays").size(), 12u);
}

TEST_F(KeepRecords, ADamagedTableIsSetAsideAndANewOneBegun) {
    reopen();
    keepStoreGame(keptGame(1, 100, 5));
    const char* const texts[] = {
        "garbage\n", "",
        "# Pelmora's records, written by the game: difficulty score date replay\n"
        "1 100 5 x.replay\n1 200 6 y.replay\n",  // out of order
    };
    for (const char* text : texts) {
        std::string kept = folder + "/records";
        ASSERT_TRUE(writeWholeFile(kept, Bytes(text, text + std::string(text).size())));
        std::string said = reopen();
        EXPECT_NE(said.find("is damaged: set aside as"), std::string::npos) << text;
        EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
        EXPECT_TRUE(scores(1).empty());
        keepStoreGame(keptGame(1, 70, 9));
        EXPECT_EQ(scores(1), std::vector<uint32_t>{70});
    }
    // Past 4 GiB (sparse): too large to be a table, which a 32-bit stat()
    // would take for unreadable and keep nothing.
    ASSERT_EQ(truncate((folder + "/records").c_str(), static_cast<off_t>(5) << 30), 0);
    EXPECT_NE(reopen().find("is damaged: set aside as"), std::string::npos);
    EXPECT_TRUE(scores(1).empty());
    int asides = 0;
    for (const std::string& name : files(""))
        if (name.rfind("records.damaged-", 0) == 0) ++asides;
    EXPECT_EQ(asides, 4);
}

TEST_F(KeepRecords, ARecordWithoutItsReplayIsSetAsideOneOfAnotherFormatKept) {
    reopen();
    keepStoreGame(keptGame(2, 100, 5));
    keepStoreGame(keptGame(2, 300, 6));
    keepStoreGame(keptGame(2, 200, 7));
    std::string damaged = keepReplayPath(keepRecords().rows[2][1]);
    ASSERT_TRUE(writeWholeFile(damaged, Bytes{'P', 'E', 'L'}));
    unlink(keepReplayPath(keepRecords().rows[2][2]).c_str());
    keepStoreGame(keptGame(3, 400, 8));  // recorded by a game of another format
    std::string other = keepReplayPath(keepRecords().rows[3][0]);
    Bytes bytes;
    ASSERT_EQ(readWholeFile(other, 1 << 20, &bytes), FILE_READ);
    bytes[8] = 2;  // the format version's low byte: the one before this
    ASSERT_TRUE(writeWholeFile(other, bytes));
    std::string said = reopen();
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
    EXPECT_NE(said.find("2 record(s) without their own replay set aside"), std::string::npos);
    EXPECT_EQ(scores(2), std::vector<uint32_t>{300});
    EXPECT_EQ(scores(3), std::vector<uint32_t>{400});
    EXPECT_EQ(access((damaged + ".damaged").c_str(), F_OK), 0);
    EXPECT_EQ(reopen(), "");  // the table was written without them
    EXPECT_EQ(scores(2), std::vector<uint32_t>{300});
}

TEST_F(KeepRecords, AStoreThatCannotBeReadIsNeverWrittenOver) {
    // The table's place taken by a folder: unreadable, so left alone.
    ASSERT_TRUE(makeFolders(folder + "/records"));
    std::string said = reopen();
    EXPECT_NE(said.find("cannot be read: records are not kept"), std::string::npos);
    keepStoreGame(keptGame(0, 100, 5));
    EXPECT_TRUE(scores(0).empty());
    EXPECT_TRUE(files("/replays").empty());
    struct stat info;
    ASSERT_EQ(stat((folder + "/records").c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));

    // A folder that cannot be made: one line at the first record, and play goes on.
    keepOpenStore("/proc/pelmora-cannot-be-here");
    testing::internal::CaptureStdout();
    keepStoreGame(keptGame(0, 100, 5));
    keepStoreGame(keptGame(0, 200, 6));
    std::string writing = testing::internal::GetCapturedStdout();
    EXPECT_EQ(writing.find('\n'), writing.size() - 1) << writing;
    EXPECT_TRUE(scores(0).empty());
    testing::internal::CaptureStdout();
    keepOpenStore("");
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Records are not kept"),
              std::string::npos);
}
