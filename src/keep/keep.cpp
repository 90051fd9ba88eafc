#include "keep/keep.h"

#include <ctime>

#include "core/game.h"
#include "keep/keep_digest.h"
#include "keep/keep_player.h"
#include "keep/keep_recorder.h"

#ifndef PELMORA_VERSION
#define PELMORA_VERSION "unknown"
#endif

const char KEEP_GAME_VERSION[] = PELMORA_VERSION;

namespace {

enum Role { KEEP_OFF, KEEP_RECORDING, KEEP_REPLAYING };

// Plain values, zero before any static construction: the Game's own start
// already passes through here.
Role role = KEEP_OFF;
bool recordingWanted = false;  // resumed when a replay ends
bool playStarted = false;      // the replay's game has begun
void (*finishedHook)(const Replay&) = nullptr;
void (*tooLongHook)() = nullptr;
void (*endedHook)(const ReplayOutcome&) = nullptr;

KeepRecorder& recorder() {
    static KeepRecorder kept;
    return kept;
}

KeepPlayer& player() {
    static KeepPlayer kept;
    return kept;
}

void endReplay(bool reached, const std::string& why, bool left = false) {
    role = recordingWanted ? KEEP_RECORDING : KEEP_OFF;
    ReplayOutcome outcome;
    outcome.reached = reached;
    outcome.left = left;
    outcome.why = why;
    outcome.score = game.score;
    if (endedHook) endedHook(outcome);
}

void finishReplay(uint8_t endKind) {
    std::string why = player().endMismatch(endKind, game.score, keepStateDigest());
    endReplay(why.empty(), why);
}

void finishRecording(uint8_t endKind) {
    Replay replay = recorder().finish();
    ReplayHeader& header = replay.header;
    header.gameVersion = KEEP_GAME_VERSION;
    header.difficulty = static_cast<uint8_t>(game.difficulty);
    header.endKind = endKind;
    header.date = static_cast<int64_t>(std::time(nullptr));
    header.score = game.score;
    header.digest = keepStateDigest();
    if (finishedHook) finishedHook(replay);
}

}  // namespace

void keepPass(PassInput* input, void (*carry)(Bytes*)) {
    if (role == KEEP_RECORDING) {
        if (!recorder().pass(*input, carry)) {
            recorder().drop();
            if (tooLongHook) tooLongHook();
        } else if (input->quit && recorder().recording()) {
            finishRecording(REPLAY_END_QUIT);
        }
    } else if (role == KEEP_REPLAYING) {
        if (!player().next(input)) {
            endReplay(false, "the game runs on past the replay's last pass");
            return;
        }
        if (input->quit) finishReplay(REPLAY_END_QUIT);
    }
}

void keepNoteMode(int mode) {
    if (role == KEEP_RECORDING) {
        if (mode == MODE_PLAY) recorder().startGame();
        else if (recorder().recording()) finishRecording(REPLAY_END_LEFT_PLAY);
    } else if (role == KEEP_REPLAYING) {
        bool starts = mode == MODE_PLAY;
        if (starts && !playStarted && player().passesPlayed() == 1) playStarted = true;
        else if (!starts && playStarted) finishReplay(REPLAY_END_LEFT_PLAY);
        else endReplay(false, "the replay's first pass does not start its game");
    }
}

void keepRecordGames(void (*finished)(const Replay&), void (*tooLong)()) {
    finishedHook = finished;
    tooLongHook = tooLong;
    recordingWanted = true;
    if (role == KEEP_OFF) role = KEEP_RECORDING;
}

std::string keepReplayRefusal(const Replay& replay) {
    const std::string& version = replay.header.gameVersion;
    if (version == KEEP_GAME_VERSION) return "";
    return "was recorded by Pelmora " + version + ", not by this version (" + KEEP_GAME_VERSION +
           ")";
}

void keepStartReplay(const Replay& replay, void (*ended)(const ReplayOutcome&)) {
    if (recorder().recording()) recorder().drop();
    player().load(replay);
    endedHook = ended;
    playStarted = false;
    role = KEEP_REPLAYING;
}

bool keepReplaying() { return role == KEEP_REPLAYING; }

bool keepNextReplayTick(uint32_t* tick) {
    return role == KEEP_REPLAYING && player().peekTick(tick);
}

void keepLeaveReplay() {
    if (role == KEEP_REPLAYING) endReplay(false, "left before its end", true);
}

void keepStop() {
    recorder().drop();
    recordingWanted = false;
    role = KEEP_OFF;
}
