// What the desktop game and the browser page keep between runs: language,
// difficulty, volume, and the desktop's window scale, full screen and pad's
// swap button, in
// $XDG_CONFIG_HOME/pelmora/settings (~/.config/pelmora/settings by default;
// the page has its browser's storage mounted there). The console keeps
// nothing. Nothing here talks to SDL or to the game; the defaults are the
// game's own.
#ifndef PELMORA_SETTINGS_FILE_H
#define PELMORA_SETTINGS_FILE_H

#include <string>

#include "audio/volume.h"
#include "gfx/text.h"
#include "platform/keys/desktop_keys.h"

struct SavedSettings {
    int language = LANGUAGE_ENGLISH;  // or LANGUAGE_GERMAN
    int difficulty = 0;               // a Difficulty (core/difficulty.h)
    int volume = VOLUME_START;        // 0 to VOLUME_MAX in steps of VOLUME_STEP
    int scale = 0;       // 1 to 4 as F1-F4 chose; 0: the largest that fits the screen
    bool fullScreen = false;
    int swapButton = SWAP_SOUTH;  // or SWAP_CONSOLE

    bool operator==(const SavedSettings& other) const;
    bool operator!=(const SavedSettings& other) const { return !(*this == other); }
};

// The settings file's path, or "" when neither XDG_CONFIG_HOME nor HOME says
// where it would be.
std::string settingsFilePath();

enum SettingsRead { SETTINGS_READ, SETTINGS_ABSENT, SETTINGS_DAMAGED, SETTINGS_UNREADABLE };

// Fills *settings from the file: a value missing, garbled or out of range
// keeps its default; so does every value of a file that cannot be read.
SettingsRead readSettingsFile(const std::string& path, SavedSettings* settings);

// The file's text for these settings.
std::string formatSettingsFile(const SavedSettings& settings);

// Writes the file whole or not at all: a temporary file beside it, renamed
// over it. Makes the folder if need be. False when it could not.
bool writeSettingsFile(const std::string& path, const SavedSettings& settings);

#endif
