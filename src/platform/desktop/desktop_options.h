// The desktop program's command line: see DESKTOP_USAGE_LINE.
#ifndef PELMORA_DESKTOP_OPTIONS_H
#define PELMORA_DESKTOP_OPTIONS_H

#include <string>

enum DesktopAction { DESKTOP_RUN, DESKTOP_HELP, DESKTOP_VERSION, DESKTOP_USAGE };

struct DesktopOptions {
    DesktopAction action = DESKTOP_RUN;
    bool trace = false;  // the console's full trace on standard output
    const char* replay = nullptr;  // a kept game to play again, instead of playing
    bool fullScreen = false;       // start in full screen
    int screenWidth = 0, screenHeight = 0;  // the screen's size, if given; else SDL's
    int swapButton = -1;  // a SwapButton to keep, or -1: as kept
};

DesktopOptions parseDesktopArguments(int argc, const char* const* argv);

extern const char DESKTOP_USAGE_LINE[];  // to standard error, with status 2
extern const char DESKTOP_VERSION_LINE[];

// The options and the key table (desktop_keys.cpp).
std::string desktopHelpText();

#endif
