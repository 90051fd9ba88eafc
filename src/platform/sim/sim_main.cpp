// pelmora-sim SCRIPT: the real game, driven by a script on a simulated clock.
// pelmora-sim --replay FILE [PNG]: a recorded game played again, headless; the
// state at its end as `dump` prints it, its last frame as a picture if asked.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/game.h"
#include "core/main.h"
#include "loop/loop_replay.h"
#include "platform/platform.h"
#include "platform/sim/sim.h"

namespace {

const char* lastShot = nullptr;

// The state as `dump` prints it, then whether the replay's end was reached.
void replayEnded(const ReplayOutcome& outcome) {
    simDumpState(platformTicks());
    // The screen still holds the game's last frame: the ending pass draws later.
    if (lastShot && !simWritePng(lastShot, game.screen))
        std::fprintf(stderr, "pelmora-sim: cannot write %s\n", lastShot);
    if (outcome.reached)
        std::printf("@replay reached score %u\n", outcome.score);
    else
        std::printf("@replay differs: %s\n", outcome.why.c_str());
    std::fflush(stdout);
    std::exit(outcome.reached ? 0 : 1);
}

int replay(const char* path) {
    std::string refused = loopLoadReplay(path);
    if (refused.empty()) {
        simSetQuiet();
        if (!gameStart()) return 0;
        refused = loopStartReplay(replayEnded);
    }
    if (!refused.empty()) {
        std::fprintf(stderr, "pelmora-sim: %s %s\n", path, refused.c_str());
        return 2;
    }
    loopRunWholeReplay();
    return 1;  // never: its end exits
}

}  // namespace

int main(int argc, char** argv) {
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--replay") == 0) {
        lastShot = argc == 4 ? argv[3] : nullptr;
        return replay(argv[2]);
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: pelmora-sim SCRIPT  (or - for standard input)\n"
                             "       pelmora-sim --replay FILE [LAST-FRAME.png]\n");
        return 2;
    }
    std::FILE* script = std::strcmp(argv[1], "-") == 0 ? stdin : std::fopen(argv[1], "r");
    if (!script) {
        std::perror(argv[1]);
        return 2;
    }
    simSetScript(script, argv[1]);
    return gameMain();
}
