// What the desktop game keeps between runs: language, difficulty, volume,
// window scale and full screen, in $XDG_CONFIG_HOME/pelmora/settings
// (~/.config/pelmora/settings by default). The console keeps nothing.
// Nothing here talks to SDL or to the game; the defaults are the game's own.
#ifndef PELMORA_DESKTOP_SETTINGS_H
#define PELMORA_DESKTOP_SETTINGS_H

#include <string>

#include "audio/volume.h"
#include "gfx/text.h"

struct DesktopSettings {
    int language = LANGUAGE_ENGLISH;  // or LANGUAGE_GERMAN
    int difficulty = 0;               // 0 easy to 3 evil
    int volume = VOLUME_START;        // 0 to VOLUME_MAX in steps of VOLUME_STEP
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
