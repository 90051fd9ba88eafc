// Records one game's answers at a time. The pass that starts a game is only
// known once the game calls setMode(MODE_PLAY), so every pass's answers are
// held until then and the start as that pass found it.
#ifndef PELMORA_KEEP_RECORDER_H
#define PELMORA_KEEP_RECORDER_H

#include <memory>
#include <vector>

#include "keep/keep_streams.h"
#include "keep/replay.h"

class KeepRecorder {
public:
    KeepRecorder();
    ~KeepRecorder();

    // A new pass: before a game, what the game stands on now; in a game,
    // one more pass (false when the game is too long to keep).
    bool beginPass(const KeepStart& now);
    void ticks(uint32_t value);
    void word(uint32_t value);
    void calendar(int64_t value);
    void quit(bool value);
    void pause(bool value);
    void touch(bool got, const KeepTouch& point);
    void touchScreen(bool value);

    // The game started in this pass: its answers so far are the first.
    void startGame();
    bool recording() const { return writers != nullptr; }
    // Ends the game, whose header lacks only the version, end, date, score and digest.
    Replay finish();
    // Drops the game, kept no further.
    void drop();

private:
    struct Writers;
    struct Answer {
        uint8_t stream;
        int64_t value;
        KeepTouch point;
    };
    void add(uint8_t stream, int64_t value, const KeepTouch& point = {0, 0, 0});

    KeepStart start;
    std::vector<Answer> pass;  // before a game: the answers of the pass so far
    std::unique_ptr<Writers> writers;
    uint32_t passes = 0;
};

#endif
