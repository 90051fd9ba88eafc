#include "platform/settings/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/difficulty.h"

namespace {

const std::size_t MAX_FILE_BYTES = 4096;  // a larger file is not ours

struct Range {
    const char* key;
    int SavedSettings::*field;
    int low, high, step;
};

const Range RANGES[] = {
    {"language", &SavedSettings::language, LANGUAGE_ENGLISH, LANGUAGE_GERMAN, 1},
    {"difficulty", &SavedSettings::difficulty, 0, DIFFICULTY_COUNT - 1, 1},
    {"volume", &SavedSettings::volume, 0, VOLUME_MAX, VOLUME_STEP},
    {"scale", &SavedSettings::scale, 0, 4, 1},  // 0: chosen by the screen
    {"swapbutton", &SavedSettings::swapButton, SWAP_SOUTH, SWAP_CONSOLE, 1},
};

// A whole decimal number and nothing else, or false.
bool parseNumber(const std::string& text, int* value) {
    if (text.empty() || text.size() > 6) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    *value = std::atoi(text.c_str());
    return true;
}

// One "key=value" line; false when it is not one of ours or out of range.
bool applyLine(const std::string& line, SavedSettings* settings) {
    std::size_t equals = line.find('=');
    if (equals == std::string::npos) return false;
    std::string key = line.substr(0, equals), text = line.substr(equals + 1);
    int value = 0;
    if (!parseNumber(text, &value)) return false;
    if (key == "fullscreen") {
        if (value > 1) return false;
        settings->fullScreen = value == 1;
        return true;
    }
    for (const Range& range : RANGES) {
        if (key != range.key) continue;
        if (value < range.low || value > range.high || (value - range.low) % range.step != 0)
            return false;
        settings->*range.field = value;
        return true;
    }
    return false;
}

bool makeFolder(const std::string& path) {
    return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

bool SavedSettings::operator==(const SavedSettings& other) const {
    return language == other.language && difficulty == other.difficulty &&
           volume == other.volume && scale == other.scale && fullScreen == other.fullScreen &&
           swapButton == other.swapButton;
}

std::string settingsFilePath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    // XDG ignores a relative XDG_CONFIG_HOME, and so do we.
    if (config && config[0] == '/') {
        base = config;
    } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        base = std::string(home) + "/.config";
    } else {
        return "";
    }
    return base + "/pelmora/settings";
}

SettingsRead readSettingsFile(const std::string& path, SavedSettings* settings) {
    if (path.empty()) return SETTINGS_ABSENT;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT ? SETTINGS_ABSENT : SETTINGS_UNREADABLE;
    struct stat info;
    std::string text;
    bool readable = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (readable && static_cast<std::size_t>(info.st_size) <= MAX_FILE_BYTES) {
        char buffer[MAX_FILE_BYTES + 1];
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0) readable = false;
        else text.assign(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    if (!readable) return SETTINGS_UNREADABLE;
    if (text.empty() || text.size() > MAX_FILE_BYTES) return SETTINGS_DAMAGED;

    SavedSettings read;
    bool damaged = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty() || line[0] == '#') continue;
        if (!applyLine(line, &read)) damaged = true;
    }
    *settings = read;
    return damaged ? SETTINGS_DAMAGED : SETTINGS_READ;
}

std::string formatSettingsFile(const SavedSettings& settings) {
    char text[512];
    std::snprintf(text, sizeof text,
                  "# Pelmora's settings, written by the game.\n"
                  "language=%d\ndifficulty=%d\nvolume=%d\nscale=%d\nfullscreen=%d\n"
                  "# The pad's button that swaps: 0 the south one, 1 the east one, as on\n"
                  "# the console (with X south, A west, Y north).\n"
                  "swapbutton=%d\n",
                  settings.language, settings.difficulty, settings.volume, settings.scale,
                  settings.fullScreen ? 1 : 0, settings.swapButton);
    return text;
}

bool writeSettingsFile(const std::string& path, const SavedSettings& settings) {
    std::size_t slash = path.rfind('/');
    if (path.empty() || slash == std::string::npos) return false;
    std::string folder = path.substr(0, slash);
    std::size_t parentSlash = folder.rfind('/');
    if (parentSlash != std::string::npos && parentSlash > 0)
        makeFolder(folder.substr(0, parentSlash));
    if (!makeFolder(folder)) return false;

    std::string temporary = path + ".new";
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    std::string text = formatSettingsFile(settings);
    bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    written = fsync(fd) == 0 && written;
    written = close(fd) == 0 && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}
