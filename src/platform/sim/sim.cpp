// pelmora-sim's host: a simulated clock advancing 1 ms per main-loop pass,
// a button word set by a script, no display and no sound card. The script
// itself is read by sim_script.cpp; the loop room answers the game from the
// inputs handed over here each pass (loop/pass_seam.cpp).
#include "platform/sim/sim.h"

#include <csignal>
#include <cstdlib>

#include <SDL/SDL.h>

#include "loop/pass_input.h"
#include "loop/pass_seam.h"
#include "platform/platform.h"
#include "platform/sim/sim_script.h"

namespace {

const long CALENDAR_START = 1000000000;  // s

uint32_t ticks = 0;
long calendarBase = CALENDAR_START;
uint32_t calendarBaseTick = 0;
uint32_t buttonWord = 0;
std::vector<std::string> events;
bool recordEvents = false;
bool passStarted = false;
uint32_t idleWait = 0;
bool quiet = false;

}  // namespace

void simSetTicks(uint32_t value) {
    ticks = value;
    loopReadAgain();
}

void simSetCalendar(long seconds) {
    calendarBase = seconds;
    calendarBaseTick = ticks;
    loopReadAgain();
}

void simSetButtons(uint32_t word) {
    buttonWord = word;
    loopReadAgain();
}

uint32_t simTicks() { return ticks; }
uint32_t simIdleWait() { return idleWait; }
void simSetQuiet() { quiet = true; }

std::vector<std::string> simTakeEvents() {
    recordEvents = true;
    std::vector<std::string> taken;
    taken.swap(events);
    return taken;
}

void platformStartup() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

void platformReadPass(PassInput* input) {
    // The unit tests set the clock themselves.
    if (simScriptLoaded()) {
        if (passStarted) ++ticks;
        passStarted = true;
        simScriptPass();
    }
    input->ticks = ticks;
    // Wraps rather than overflows after a `time` near the largest value.
    input->calendar = static_cast<long>(static_cast<unsigned long>(calendarBase) +
                                        (ticks - calendarBaseTick) / 1000u);
    input->word = buttonWord;
    simTakeTouches(input);
}

bool platformTracing() { return !quiet; }
bool platformPlaySilently() { return false; }

SDL_Surface* platformSetVideoMode(int width, int height, int bpp, uint32_t flags) {
    // SDL turns SIGINT and SIGTERM into quit events, which the game ignores;
    // give them back so Ctrl-C and kill end a simulator run.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    return SDL_SetVideoMode(width, height, bpp, flags);
}

// Simulated time passes only by passes; the wait is kept for the tests.
void platformIdle(uint32_t msUntilDue) { idleWait = msUntilDue; }

void platformNoteEffect(const char* name) {
    if (!recordEvents && !quiet) std::printf("@sound %s\n", name);
    if (recordEvents) events.push_back(std::string("sound ") + name);
}

void platformNoteMusic(const char* path) {
    if (!recordEvents && !quiet) std::printf("@music %s\n", path);
    if (recordEvents) events.push_back(std::string("music ") + path);
}

const char* platformRegisterDevice() { return "/dev/mem"; }

void platformNoteLogicFrame() {
    if (recordEvents) events.push_back("frame " + std::to_string(ticks));
    simCheckpoint("logic frame");
}

void platformNoteRiseTick() {
    if (recordEvents) events.push_back("rise " + std::to_string(ticks));
    simCheckpoint("rise tick");
}
