#include "platform/desktop/desktop_replay.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/game.h"
#include "core/main.h"
#include "keep/keep.h"
#include "platform/desktop/desktop.h"

namespace {

const uint32_t FAST = 4;
const uint32_t PAUSED_NAP_MS = 10;
// A longer step of the replay's clock between two answers (the machine
// stalled or slept while it was recorded) is shown as this long.
const uint32_t LONGEST_STEP_MS = 2000;

// Set from the command line, before any static object is built.
Replay* loaded = nullptr;
const char* loadedPath = "";
bool paused = false;
uint32_t speed = 1;
// The replay's time runs from replayBase at windowBase, `speed` times as fast.
uint32_t windowBase = 0, replayBase = 0, lastTick = 0;

void anchor() {
    windowBase = SDL_GetTicks();
    replayBase = lastTick;
}

void ended(const ReplayOutcome& outcome) {
    if (outcome.reached)
        std::printf("Replay %s ended at score %u\n", loadedPath, outcome.score);
    else
        std::printf("Replay %s stopped fitting the game: %s\n", loadedPath,
                    outcome.why.c_str());
    std::fflush(stdout);
    std::exit(outcome.reached ? 0 : 1);
}

}  // namespace

bool desktopLoadReplay(const char* path) {
    static Replay replay;
    ReplayRead read = readReplayFile(path, &replay);
    std::string refused = read == REPLAY_READ ? keepReplayRefusal(replay) : replayReadText(read);
    if (!refused.empty()) {
        std::fprintf(stderr, "pelmora: %s %s\n", path, refused.c_str());
        return false;
    }
    loaded = &replay;
    loadedPath = path;
    return true;
}

bool desktopReplayLoaded() { return loaded != nullptr; }

int desktopPlayReplay() {
    if (!gameStart()) return 0;
    LoopStamps stamps;
    std::string refused = keepStartReplay(*loaded, &stamps, ended);
    if (!refused.empty()) {
        std::fprintf(stderr, "pelmora: %s %s\n", loadedPath, refused.c_str());
        return 2;
    }
    lastTick = loaded->header.start.tickBase;
    anchor();
    for (;;) mainLoopPass(stamps);
}

void desktopPaceReplay(uint32_t tick) {
    uint32_t step = tick - lastTick;
    if (step > LONGEST_STEP_MS) replayBase += step - LONGEST_STEP_MS;
    lastTick = tick;
    for (;;) {
        if (desktopQuitAsked()) Game::quitGame();
        uint32_t due = windowBase + (tick - replayBase) / speed;
        int32_t wait = static_cast<int32_t>(due - SDL_GetTicks());
        if (!paused && wait <= 0) return;
        SDL_Delay(paused ? PAUSED_NAP_MS : static_cast<uint32_t>(wait));
        // The window's keys, the replay's own among them, as they come.
        SDL_PumpEvents();
    }
}

bool desktopReplayKey(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return false;
    SDLKey key = event.key.keysym.sym;
    if (key != SDLK_SPACE && key != SDLK_RIGHT && key != SDLK_ESCAPE) return false;
    if (event.type == SDL_KEYUP) return true;
    if (key == SDLK_ESCAPE) Game::quitGame();
    if (key == SDLK_SPACE) paused = !paused;
    if (key == SDLK_RIGHT) speed = speed == 1 ? FAST : 1;
    anchor();
    return true;
}
