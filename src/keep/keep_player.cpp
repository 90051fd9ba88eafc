#include "keep/keep_player.h"

namespace {

const char* const STREAM_NAMES[STREAM_COUNT] = {
    "ticks", "button words", "calendar", "quit requests", "pause requests", "touches",
    "touch-screen answers"};

}  // namespace

const char* replayStreamName(int stream) {
    return stream >= 0 && stream < STREAM_COUNT ? STREAM_NAMES[stream] : "answers";
}

void KeepPlayer::load(const Replay& replay) {
    header = replay.header;
    for (int i = 0; i < STREAM_COUNT; ++i) {
        streams[i] = replay.streams[i];
        uint32_t base = i == STREAM_TICKS ? header.start.tickBase : 0;
        readers[i] = StreamReader(replayStreamKind(i), &streams[i], base);
    }
    played = 0;
}

bool KeepPlayer::beginPass() {
    if (played >= header.passes) return false;
    ++played;
    return true;
}

std::string KeepPlayer::endMismatch(uint8_t endKind, uint32_t score, uint32_t digest) const {
    if (played != header.passes)
        return "the game ended in pass " + std::to_string(played) + ", the replay in pass " +
               std::to_string(header.passes);
    if (endKind != header.endKind) return "the game ended otherwise than the replay did";
    for (int i = 0; i < STREAM_COUNT; ++i)
        if (readers[i].given != readers[i].count)
            return std::string("the game ended with ") + STREAM_NAMES[i] + " of the replay unused";
    if (score != header.score)
        return "the game ended at score " + std::to_string(score) + ", the replay at " +
               std::to_string(header.score);
    if (digest != header.digest) return "the game ended in another state than the replay's";
    return "";
}
