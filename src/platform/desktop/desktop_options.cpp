#include "platform/desktop/desktop_options.h"

#include <cstring>

#ifndef PELMORA_VERSION
#define PELMORA_VERSION "unknown"
#endif

const char DESKTOP_USAGE_LINE[] = "usage: pelmora [--trace | --help | --version]\n";

const char DESKTOP_VERSION_LINE[] = "pelmora " PELMORA_VERSION "\n";

// The key map as in the README: console button: keyboard; pad (SDL joystick 0).
const char DESKTOP_HELP_TEXT[] =
    "usage: pelmora [--trace | --help | --version]\n"
    "Pelmora, a block-swapping puzzle game. It reads data/ in the folder it starts\n"
    "in; the installed pelmora command starts it in the game's own folder.\n"
    "\n"
    "  --trace    also print the console's full trace: per-test gate lines and\n"
    "             register-block lines\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "Keys (console button: keyboard; pad, SDL joystick 0):\n"
    "  Pad directions: arrow keys; keypad 8 4 6 2, diagonals 7 9 1 3;\n"
    "      hat or left stick\n"
    "  B (swap, choose): B or Space; button 0\n"
    "  A: A; button 1\n"
    "  X: X; button 3\n"
    "  Y: Y; button 2\n"
    "  L (raise the stack): L or Page Up; button 4\n"
    "  R (raise the stack): R or Page Down; button 5\n"
    "  START (pause): Enter (either); button 7\n"
    "  SELECT (leave a paused or finished game): Escape or Backspace; button 6\n"
    "  Volume up / down: + or = / - (keypad + / - too)\n"
    "\n"
    "A press acts once, however long it is held; directions and volume repeat.\n"
    "\n"
    "Window: F1-F4 scale 1x-4x (at first the largest that fits), F11 full screen.\n"
    "Closing the window ends the game like the main menu's Quit (status 0); losing\n"
    "focus pauses a running game. Without an audio device the game plays silently.\n"
    "Language, difficulty, volume, scale and full screen are kept in\n"
    "$XDG_CONFIG_HOME/pelmora/settings (~/.config/pelmora/settings).\n";

DesktopOptions parseDesktopArguments(int argc, const char* const* argv) {
    DesktopOptions options;
    bool help = false, version = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--trace") == 0) {
            options.trace = true;
        } else if (std::strcmp(argv[i], "--help") == 0) {
            help = true;
        } else if (std::strcmp(argv[i], "--version") == 0) {
            version = true;
        } else {
            options.action = DESKTOP_USAGE;
            return options;
        }
    }
    if (help)
        options.action = DESKTOP_HELP;
    else if (version)
        options.action = DESKTOP_VERSION;
    return options;
}
