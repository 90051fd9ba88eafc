// What the desktop game keeps between runs: language, difficulty, volume,
// window scale and full screen, in $XDG_CONFIG_HOME/pelmora/settings
// (~/.config/pelmora/settings by default). The console keeps nothing.
// Nothing here talks to SDL or to the game.
#ifndef PELMORA_DESKTOP_SETTINGS_H
#define PELMORA_DESKTOP_SETTINGS_H

#include <string>

struct DesktopSettings {
    int language = 1;    // 1 English, 2 German
    int difficulty = 0;  // 0 easy to 3 evil
    int volume = 96;     // 0 to 128 in steps of 16
    int scale = 0;       // 1 to 4 as F1-F4 chose; 0: the largest that fits the screen
    bool fullScreen = false;

    bool operator==(const DesktopSettings& other) const;
    bool operator!=(const DesktopSettings& other) const { return !(*this == other); }
};

// The settings file's path, or "" when neither XDG_CONFIG_HOME nor HOME says
// where it would be.
std::string desktopSettingsPath();

enum SettingsRead { SETTINGS_READ, SETTINGS_ABSENT, SETTINGS_DAMAGED, SETTINGS_UNREADABLE };

// Fills *settings from the file: a value missing, garbled or out of range
// keeps its default; so does every value of a file that cannot be read.
SettingsRead readDesktopSettings(const std::string& path, DesktopSettings* settings);

// The file's text for these settings.
std::string formatDesktopSettings(const DesktopSettings& settings);

// Writes the file whole or not at all: a temporary file beside it, renamed
// over it. Makes the folder if need be. False when it could not.
bool writeDesktopSettings(const std::string& path, const DesktopSettings& settings);

#endif
