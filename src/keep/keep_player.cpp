#include "keep/keep_player.h"

namespace {

// Each stream holds a value for every pass (the reader checked), so none
// runs out before the passes do.
template <typename T>
void take(StreamReader& reader, T* out) {
    int64_t value = 0;
    reader.next(&value);
    *out = static_cast<T>(value);
}

void take(StreamReader& reader, PassTouches* out) { reader.next(out); }

}  // namespace

void KeepPlayer::load(const Replay& replay) {
    header = replay.header;
    for (int i = 0; i < PASS_FIELD_COUNT; ++i) {
        streams[i] = replay.streams[i];
        readers[i] = StreamReader(replayStreamKind(i), &streams[i]);
    }
    played = 0;
}

bool KeepPlayer::next(PassInput* input) {
    if (played >= header.passes) return false;
    ++played;
#define PELMORA_PASS_FIELD_TAKE(name, type, kind, what) take(readers[PASS_##name], &input->name);
    PELMORA_PASS_FIELDS(PELMORA_PASS_FIELD_TAKE)
#undef PELMORA_PASS_FIELD_TAKE
    return true;
}

bool KeepPlayer::peekTick(uint32_t* tick) const {
    if (played >= header.passes) return false;
    StreamReader ahead = readers[PASS_ticks];
    int64_t value = 0;
    if (!ahead.next(&value)) return false;
    *tick = static_cast<uint32_t>(value);
    return true;
}

std::string KeepPlayer::endMismatch(uint8_t endKind, uint32_t score, uint32_t digest) const {
    if (played != header.passes)
        return "the game ended in pass " + std::to_string(played) + ", the replay in pass " +
               std::to_string(header.passes);
    if (endKind != header.endKind) return "the game ended otherwise than the replay did";
    if (score != header.score)
        return "the game ended at score " + std::to_string(score) + ", the replay at " +
               std::to_string(header.score);
    if (digest != header.digest) return "the game ended in another state than the replay's";
    return "";
}
