#include "platform/desktop/desktop_options.h"

#include <cstring>
#include <string>

#include "platform/keys/desktop_keys.h"

#ifndef PELMORA_VERSION
#define PELMORA_VERSION "unknown"
#endif

#define USAGE                                                                      \
    "usage: pelmora [--trace] [--fullscreen[=WxH]] [--swap-button south|console] " \
    "[--replay FILE] | --help | --version\n"

const char DESKTOP_USAGE_LINE[] = USAGE;

const char DESKTOP_VERSION_LINE[] = "pelmora " PELMORA_VERSION "\n";

namespace {

const char HELP_OPTIONS[] = USAGE
    "Pelmora, a block-swapping puzzle game. It reads data/ in the folder it starts\n"
    "in; the installed pelmora command starts it in the game's own folder.\n"
    "\n"
    "  --trace        also print the console's full trace: per-test gate lines and\n"
    "                 register-block lines\n"
    "  --fullscreen[=WxH]\n"
    "                 start in full screen, on a screen of W x H pixels or of the\n"
    "                 size SDL reports: the picture at the largest whole scale that\n"
    "                 fits, black around it (this run only; F11 still switches)\n"
    "  --swap-button south|console\n"
    "                 which of the pad's face buttons is B, the swap, kept for the\n"
    "                 next runs: the south one (A east, X north, Y west), or the\n"
    "                 east one, as on the console (X south, A west, Y north)\n"
    "  --replay FILE  play a kept game again at its own pace, with sound: Space\n"
    "                 pauses, Right switches to four times as fast and back,\n"
    "                 Escape leaves; the keys do not play. The status is 0 when\n"
    "                 the game ends as kept, 1 when it does not\n"
    "  --help         print this help and exit\n"
    "  --version      print the version and exit\n"
    "\n"
    "Keys (console button: keyboard; pad, SDL joystick 0):\n";

const char HELP_AFTER_KEYS[] =
    "\n"
    "A press acts once, however long it is held; directions and volume repeat.\n"
    "The pad's START and SELECT held together for half a second end the game as\n"
    "the main menu's Quit does.\n"
    "\n"
    "Window: F1-F4 scale 1x-4x (at first the largest that fits), F11 full screen.\n"
    "Closing the window ends the game like the main menu's Quit (status 0); losing\n"
    "focus pauses a running game. Without an audio device the game plays silently.\n"
    "Language, difficulty, volume, scale, full screen and the swap button are kept\n"
    "in $XDG_CONFIG_HOME/pelmora/settings (~/.config/pelmora/settings). The ten\n"
    "best games of each difficulty are kept with their replays in\n"
    "$XDG_DATA_HOME/pelmora (~/.local/share/pelmora); A on the title shows them.\n";

const std::size_t HELP_WIDTH = 79;
const int MAX_SCREEN_SIDE = 16383;  // SDL's surfaces are narrower than 16384
const char HELP_GOES_ON[] = "      ";

// "  button: keyboard; pad", broken after a "; " where it would pass the width.
std::string helpRow(const KeyRow& row) {
    std::string pieces = std::string(row.keyboard), pad = padWords(row);
    if (!pad.empty()) pieces += "; " + pad;
    std::string text, line = std::string("  ") + row.button + ":";
    char separator = ' ';
    for (std::size_t at = 0; at != std::string::npos;) {
        std::size_t end = pieces.find("; ", at);
        std::string piece = pieces.substr(at, end == std::string::npos ? end : end - at);
        at = end == std::string::npos ? end : end + 2;
        if (separator == ';' && line.size() + 2 + piece.size() > HELP_WIDTH) {
            text += line + ";\n";
            line = HELP_GOES_ON + piece;
        } else {
            line += (separator == ';' ? "; " : " ") + piece;
        }
        separator = ';';
    }
    return text + line + "\n";
}

// "WIDTHxHEIGHT", each a whole number, the screen at least the game's.
bool parseScreenSize(const char* text, DesktopOptions* options) {
    int width = 0, height = 0, digits = 0;
    int* number = &width;
    for (const char* c = text; *c; ++c) {
        if (*c == 'x' && number == &width && digits > 0) {
            number = &height;
            digits = 0;
        } else if (*c >= '0' && *c <= '9' && ++digits <= 5) {
            *number = *number * 10 + (*c - '0');
        } else {
            return false;
        }
    }
    if (number != &height || digits == 0) return false;
    if (width < 320 || height < 240 || width > MAX_SCREEN_SIDE || height > MAX_SCREEN_SIDE)
        return false;
    options->screenWidth = width;
    options->screenHeight = height;
    return true;
}

// One option and, where it takes one, its value; false when it is none of ours.
bool parseOption(int argc, const char* const* argv, int* i, DesktopOptions* options) {
    const char* arg = argv[*i];
    const char FULL_SCREEN[] = "--fullscreen";
    const std::size_t fullLength = sizeof FULL_SCREEN - 1;
    if (std::strcmp(arg, "--trace") == 0) {
        options->trace = true;
    } else if (std::strcmp(arg, "--replay") == 0 && *i + 1 < argc && !options->replay) {
        options->replay = argv[++*i];
    } else if (std::strncmp(arg, FULL_SCREEN, fullLength) == 0 && !options->fullScreen &&
               (arg[fullLength] == '\0' ||
                (arg[fullLength] == '=' && parseScreenSize(arg + fullLength + 1, options)))) {
        options->fullScreen = true;
    } else if (std::strcmp(arg, "--swap-button") == 0 && *i + 1 < argc &&
               options->swapButton < 0) {
        const char* which = argv[++*i];
        if (std::strcmp(which, "south") == 0) options->swapButton = SWAP_SOUTH;
        else if (std::strcmp(which, "console") == 0) options->swapButton = SWAP_CONSOLE;
        else return false;
    } else {
        return false;
    }
    return true;
}

}  // namespace

std::string desktopHelpText() {
    std::string text = HELP_OPTIONS;
    for (int row = 0; row < KEY_ROW_COUNT; ++row) text += helpRow(KEY_ROWS[row]);
    return text + HELP_AFTER_KEYS;
}

DesktopOptions parseDesktopArguments(int argc, const char* const* argv) {
    DesktopOptions options;
    bool help = false, version = false;
    for (int i = 1; i < argc; ++i) {
        if (parseOption(argc, argv, &i, &options)) {
            continue;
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
