#include "keep/keep_recorder.h"

struct KeepRecorder::Writers {
    explicit Writers(uint32_t base) : ticks(base) {}
    TickWriter ticks;
    WordWriter words;
    CalendarWriter calendar;
    FlagWriter quit, pause, touchScreen;
    TouchWriter touches;
    std::size_t size() const {
        return ticks.size() + words.size() + calendar.size() + quit.size() + pause.size() +
               touches.size() + touchScreen.size();
    }
};

namespace {

// Room for the runs still open and the streams' lengths.
const std::size_t MOST_BYTES = REPLAY_MAX_STREAM_BYTES - 4096;

}  // namespace

KeepRecorder::KeepRecorder() = default;
KeepRecorder::~KeepRecorder() = default;

bool KeepRecorder::beginPass(const KeepStart& now) {
    if (!writers) {
        start = now;
        pass.clear();
        return true;
    }
    ++passes;
    return passes <= REPLAY_MAX_PASSES && writers->size() <= MOST_BYTES;
}

void KeepRecorder::add(uint8_t stream, int64_t value, const KeepTouch& point) {
    if (!writers) {
        pass.push_back(Answer{stream, value, point});
        return;
    }
    switch (stream) {
    case STREAM_TICKS: writers->ticks.add(static_cast<uint32_t>(value)); break;
    case STREAM_WORDS: writers->words.add(static_cast<uint32_t>(value)); break;
    case STREAM_CALENDAR: writers->calendar.add(value); break;
    case STREAM_QUIT: writers->quit.add(value != 0); break;
    case STREAM_PAUSE: writers->pause.add(value != 0); break;
    case STREAM_TOUCHES: writers->touches.add(value != 0, point); break;
    case STREAM_TOUCH_SCREEN: writers->touchScreen.add(value != 0); break;
    default: break;
    }
}

void KeepRecorder::ticks(uint32_t value) { add(STREAM_TICKS, value); }
void KeepRecorder::word(uint32_t value) { add(STREAM_WORDS, value); }
void KeepRecorder::calendar(int64_t value) { add(STREAM_CALENDAR, value); }
void KeepRecorder::quit(bool value) { add(STREAM_QUIT, value); }
void KeepRecorder::pause(bool value) { add(STREAM_PAUSE, value); }
void KeepRecorder::touch(bool got, const KeepTouch& point) { add(STREAM_TOUCHES, got, point); }
void KeepRecorder::touchScreen(bool value) { add(STREAM_TOUCH_SCREEN, value); }

void KeepRecorder::startGame() {
    if (writers) return;
    writers.reset(new Writers(start.tickBase));
    passes = 1;
    for (const Answer& answer : pass) add(answer.stream, answer.value, answer.point);
    pass.clear();
}

Replay KeepRecorder::finish() {
    Replay replay;
    if (!writers) return replay;
    replay.header.start = start;
    replay.header.passes = passes;
    replay.streams[STREAM_TICKS] = writers->ticks.finish();
    replay.streams[STREAM_WORDS] = writers->words.finish();
    replay.streams[STREAM_CALENDAR] = writers->calendar.finish();
    replay.streams[STREAM_QUIT] = writers->quit.finish();
    replay.streams[STREAM_PAUSE] = writers->pause.finish();
    replay.streams[STREAM_TOUCHES] = writers->touches.finish();
    replay.streams[STREAM_TOUCH_SCREEN] = writers->touchScreen.finish();
    writers.reset();
    return replay;
}

void KeepRecorder::drop() {
    writers.reset();
    pass.clear();
}
