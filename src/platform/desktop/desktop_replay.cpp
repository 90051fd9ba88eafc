#include "platform/desktop/desktop_replay.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <SDL/SDL.h>

#include "core/game.h"
#include "core/main.h"
#include "loop/loop_driver.h"
#include "loop/loop_replay.h"
#include "platform/desktop/desktop.h"

namespace {

// Set from the command line, before any static object is built.
const char* loadedPath = nullptr;

void ended(const ReplayOutcome& outcome) {
    if (outcome.reached)
        std::printf("Replay %s ended at score %u\n", loadedPath, outcome.score);
    else if (!outcome.left)
        std::printf("Replay %s stopped fitting the game: %s\n", loadedPath, outcome.why.c_str());
    std::fflush(stdout);
    // Leaving is the window's Quit: the game's own way out.
    if (outcome.left) Game::quitGame();
    std::exit(outcome.reached ? 0 : 1);
}

}  // namespace

bool desktopLoadReplay(const char* path) {
    std::string refused = loopLoadReplay(path);
    if (!refused.empty()) {
        std::fprintf(stderr, "pelmora: %s %s\n", path, refused.c_str());
        return false;
    }
    loadedPath = path;
    return true;
}

bool desktopReplayLoaded() { return loadedPath != nullptr; }

int desktopPlayReplay() {
    if (!gameStart()) return 0;
    std::string refused = loopStartReplay(ended);
    if (!refused.empty()) {
        std::fprintf(stderr, "pelmora: %s %s\n", loadedPath, refused.c_str());
        return 2;
    }
    for (;;) {
        // The window's keys, the replay's own among them, as they come.
        SDL_PumpEvents();
        // A closed window ends a replay at once, whatever the replay holds.
        if (desktopQuitAsked()) Game::quitGame();
        loopRunDue(SDL_GetTicks());
        SDL_Delay(loopDueIn(SDL_GetTicks()));
    }
}
