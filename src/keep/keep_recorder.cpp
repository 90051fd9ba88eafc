#include "keep/keep_recorder.h"

#include <vector>

struct KeepRecorder::Writers {
    Writers() {
        for (int i = 0; i < PASS_FIELD_COUNT; ++i) fields.emplace_back(replayStreamKind(i));
    }
    std::vector<StreamWriter> fields;
    std::size_t size() const {
        std::size_t bytes = 0;
        for (const StreamWriter& field : fields) bytes += field.size();
        return bytes;
    }
};

namespace {

// Room for the runs still open and the fields' lengths.
const std::size_t MOST_BYTES = REPLAY_MAX_STREAM_BYTES - 4096;

}  // namespace

KeepRecorder::KeepRecorder() = default;
KeepRecorder::~KeepRecorder() = default;

bool KeepRecorder::pass(const PassInput& input, void (*carry)(Bytes*)) {
    if (!writers) {
        held = input;
        carried.clear();
        carry(&carried);
        return true;
    }
    add(input);
    ++passes;
    return passes <= REPLAY_MAX_PASSES && writers->size() <= MOST_BYTES;
}

void KeepRecorder::add(const PassInput& input) {
#define PELMORA_PASS_FIELD_ADD(name, type, kind, what) writers->fields[PASS_##name].add(input.name);
    PELMORA_PASS_FIELDS(PELMORA_PASS_FIELD_ADD)
#undef PELMORA_PASS_FIELD_ADD
}

void KeepRecorder::startGame() {
    if (writers) return;
    writers.reset(new Writers);
    add(held);
    passes = 1;
}

Replay KeepRecorder::finish() {
    Replay replay;
    if (!writers) return replay;
    replay.header.carry = carried;
    replay.header.passes = passes;
    for (int i = 0; i < PASS_FIELD_COUNT; ++i) replay.streams[i] = writers->fields[i].finish();
    writers.reset();
    return replay;
}

void KeepRecorder::drop() { writers.reset(); }
