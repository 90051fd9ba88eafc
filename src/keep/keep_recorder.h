// Records one game at a time, a pass at a time. The pass that starts a game
// is only known once the game calls setMode(MODE_PLAY), so each pass's
// inputs and what a game would carry in are held until then.
#ifndef PELMORA_KEEP_RECORDER_H
#define PELMORA_KEEP_RECORDER_H

#include <memory>

#include "keep/replay.h"

class KeepRecorder {
public:
    KeepRecorder();
    ~KeepRecorder();

    // A new pass's inputs. Before a game they are held with what the game
    // would carry in, which `carry` writes; in a game they are one more pass
    // (false when the game is too long to keep).
    bool pass(const PassInput& input, void (*carry)(Bytes* out));

    // The game started in this pass: its inputs are the first.
    void startGame();
    bool recording() const { return writers != nullptr; }
    // Ends the game, whose header lacks only the version, difficulty, end,
    // date, score and digest.
    Replay finish();
    // Drops the game, kept no further.
    void drop();

private:
    struct Writers;
    void add(const PassInput& input);

    Bytes carried;   // before a game: what the pass's game would carry in
    PassInput held;  // and the pass's inputs
    std::unique_ptr<Writers> writers;
    uint32_t passes = 0;
};

#endif
