// The desktop program's entry. Its command line is read before any static
// object is built, so --help, --version and a wrong argument open no window.
#include <cstdio>
#include <cstdlib>

#include "core/main.h"
#include "gfx/text.h"
#include "platform/desktop/desktop.h"
#include "platform/desktop/desktop_keep.h"
#include "platform/desktop/desktop_options.h"
#include "platform/desktop/desktop_replay.h"
#include "platform/desktop/desktop_window.h"

namespace {

// glibc hands init functions the command line; priority 101 runs this one
// before the Game's construction.
__attribute__((constructor(101))) void readCommandLine(int argc, char** argv, char**) {
    DesktopOptions options = parseDesktopArguments(argc, argv);
    switch (options.action) {
    case DESKTOP_HELP:
        std::fputs(desktopHelpText().c_str(), stdout);
        std::exit(0);
    case DESKTOP_VERSION:
        std::fputs(DESKTOP_VERSION_LINE, stdout);
        std::exit(0);
    case DESKTOP_USAGE:
        std::fputs(DESKTOP_USAGE_LINE, stderr);
        std::exit(2);
    case DESKTOP_RUN:
        break;
    }
    desktopSetTrace(options.trace);
    if (options.fullScreen) desktopStartFullScreen(options.screenWidth, options.screenHeight);
    if (options.swapButton >= 0) desktopChooseSwapButton(options.swapButton);
    // Refused before any window opens.
    if (options.replay && !desktopLoadReplay(options.replay)) std::exit(2);
}

}  // namespace

int main() {
    useKeyboardTexts();
    // A replay brings its own language, difficulty and volume, and keeps nothing.
    if (desktopReplayLoaded()) return desktopPlayReplay();
    desktopApplySettings();
    desktopKeepGames();
    return gameMain();
}
