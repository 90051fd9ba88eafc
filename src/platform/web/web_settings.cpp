#include "platform/web/web_settings.h"

#include <cstdint>
#include <string>

#include <emscripten.h>

#include "core/game.h"
#include "platform/settings/settings_file.h"

namespace {

// Read during the Game's construction, before this file's own dynamic
// initialisation: kept where its first use builds it.
std::string& settingsPath() {
    static std::string path;
    return path;
}
KeptSettings kept;  // as read, or as last written
bool applied = false;

// For the page's tests: what the game now holds, and where it is kept.
void report() {
    int at = static_cast<int>(reinterpret_cast<intptr_t>(settingsPath().c_str()));
    EM_ASM({ if (Module["pelmoraSettings"]) Module["pelmoraSettings"]($0, $1, $2, UTF8ToString($3)); },
           kept.language, kept.difficulty, kept.volume, at);
}

}  // namespace

void webReadSettings() {
    settingsPath() = settingsFilePath();
    readSettingsFile(settingsPath(), &kept);
}

void webApplySettings() {
    game.setLanguage(kept.language);
    game.setDifficulty(kept.difficulty);
    game.setVolume(kept.volume);
    applied = true;
    report();
}

void webSaveSettings() {
    if (!applied) return;
    KeptSettings now = kept;
    now.language = game.language;
    now.difficulty = game.difficulty;
    now.volume = game.volume;
    if (now == kept) return;
    kept = now;
    report();
    // A file that cannot be written in the page's memory is simply not kept.
    if (writeSettingsFile(settingsPath(), kept))
        EM_ASM({ if (Module["pelmoraStore"]) Module["pelmoraStore"](); });
}
