#include "keep/keep.h"

#include <ctime>

#include "core/game.h"
#include "core/main.h"
#include "keep/keep_game.h"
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
// The loop's stamps as the seam sees them: each is the tick answered just
// before its note.
uint32_t lastTick = 0, logicStamp = 0, riseStamp = 0;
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

void endReplay(bool reached, const std::string& why) {
    role = recordingWanted ? KEEP_RECORDING : KEEP_OFF;
    ReplayOutcome outcome;
    outcome.reached = reached;
    outcome.why = why;
    outcome.score = game.score;
    if (endedHook) endedHook(outcome);
}

void missing(int stream) {
    endReplay(false, std::string("the replay holds no more ") + replayStreamName(stream) +
                         " in pass " + std::to_string(player().passesPlayed()));
}

void finishReplay(uint8_t endKind) {
    std::string why = player().endMismatch(endKind, game.score, keepStateDigest());
    endReplay(why.empty(), why);
}

void finishRecording(uint8_t endKind) {
    Replay replay = recorder().finish();
    ReplayHeader& header = replay.header;
    header.gameVersion = KEEP_GAME_VERSION;
    header.endKind = endKind;
    header.date = static_cast<int64_t>(std::time(nullptr));
    header.score = game.score;
    header.digest = keepStateDigest();
    if (finishedHook) finishedHook(replay);
}

}  // namespace

uint32_t keepTicks(uint32_t live) {
    uint32_t value = live;
    if (role == KEEP_RECORDING) {
        recorder().ticks(live);
    } else if (role == KEEP_REPLAYING && !player().tick(&value)) {
        missing(STREAM_TICKS);
        value = live;
    }
    lastTick = value;
    return value;
}

long keepCalendar(long live) {
    int64_t value = live;
    if (role == KEEP_RECORDING) {
        recorder().calendar(live);
    } else if (role == KEEP_REPLAYING && !player().calendar(&value)) {
        missing(STREAM_CALENDAR);
        value = live;
    }
    return static_cast<long>(value);
}

void keepButtons(uint32_t* word) {
    if (role == KEEP_RECORDING) {
        recorder().word(*word);
    } else if (role == KEEP_REPLAYING) {
        uint32_t value = 0;
        if (player().word(&value)) *word = value;
        else missing(STREAM_WORDS);
    }
}

bool keepQuit(bool live) {
    if (role == KEEP_RECORDING) {
        recorder().quit(live);
        if (live && recorder().recording()) finishRecording(REPLAY_END_QUIT);
        return live;
    }
    if (role != KEEP_REPLAYING) return live;
    bool value = false;
    if (!player().quit(&value)) {
        missing(STREAM_QUIT);
        return live;
    }
    if (value) finishReplay(REPLAY_END_QUIT);
    return value;
}

bool keepPause(bool live) {
    bool value = live;
    if (role == KEEP_RECORDING) {
        recorder().pause(live);
    } else if (role == KEEP_REPLAYING && !player().pause(&value)) {
        missing(STREAM_PAUSE);
        value = live;
    }
    return value;
}

bool keepTouch(bool got, TouchPoint* point) {
    KeepTouch kept = {point->x, point->y, point->phase};
    if (role == KEEP_RECORDING) {
        recorder().touch(got, kept);
    } else if (role == KEEP_REPLAYING) {
        bool replayed = false;
        if (!player().touch(&replayed, &kept)) {
            missing(STREAM_TOUCHES);
            return got;
        }
        if (replayed) *point = TouchPoint{kept.x, kept.y, kept.phase};
        return replayed;
    }
    return got;
}

bool keepTouchScreen(bool live) {
    bool value = live;
    if (role == KEEP_RECORDING) {
        recorder().touchScreen(live);
    } else if (role == KEEP_REPLAYING && !player().touchScreen(&value)) {
        missing(STREAM_TOUCH_SCREEN);
        value = live;
    }
    return value;
}

void keepBeginPass() {
    if (role == KEEP_RECORDING) {
        KeepStart now;
        if (!recorder().recording()) {
            now = keepCaptureStart();
            now.tickBase = lastTick;
            now.logicStamp = logicStamp;
            now.riseStamp = riseStamp;
        }
        if (!recorder().beginPass(now)) {
            recorder().drop();
            if (tooLongHook) tooLongHook();
        }
    } else if (role == KEEP_REPLAYING && !player().beginPass()) {
        endReplay(false, "the game runs on past the replay's last pass");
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

void keepNoteLogicFrame() { logicStamp = lastTick; }
void keepNoteRiseTick() { riseStamp = lastTick; }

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

std::string keepStartReplay(const Replay& replay, LoopStamps* stamps,
                            void (*ended)(const ReplayOutcome&)) {
    const ReplayHeader& header = replay.header;
    std::string refused = keepReplayRefusal(replay);
    if (!refused.empty()) return refused;
    if (recorder().recording()) recorder().drop();
    role = KEEP_OFF;
    keepApplyStart(header.start);
    player().load(replay);
    lastTick = header.start.tickBase;
    logicStamp = stamps->logic = header.start.logicStamp;
    riseStamp = stamps->rise = header.start.riseStamp;
    endedHook = ended;
    playStarted = false;
    role = KEEP_REPLAYING;
    return "";
}

bool keepReplaying() { return role == KEEP_REPLAYING; }

bool keepNextReplayTick(uint32_t* tick) {
    return role == KEEP_REPLAYING && player().peekTick(tick);
}

uint32_t keepLastTick() { return lastTick; }

void keepLeaveReplay() {
    if (role != KEEP_REPLAYING) return;
    endReplay(false, "left before its end");
    if (game.mode == MODE_TITLE) return;
    game.frozen = 0;
    game.setMode(MODE_TITLE);
}

void keepStop() {
    recorder().drop();
    recordingWanted = false;
    role = KEEP_OFF;
}
