// pelmora-sim SCRIPT: the real game, driven by a script on a simulated clock.
#include <cstdio>
#include <cstring>

#include "core/main.h"
#include "platform/sim/sim.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pelmora-sim SCRIPT  (or - for standard input)\n");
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
