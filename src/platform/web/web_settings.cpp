#include "platform/web/web_settings.h"

#include <cstdint>
#include <string>

#include <emscripten.h>

#include "core/game.h"
#include "platform/settings/settings_file.h"

namespace {

// Read during the Game's construction, before this file's own dynamic
// initialisation: held where its first use builds it.
std::string& settingsPath() {
    static std::string path;
    return path;
}
SavedSettings saved;  // as read, or as last written
bool applied = false;

// For the page's tests: what the game now holds, and where it is saved.
void report() {
    int at = static_cast<int>(reinterpret_cast<intptr_t>(settingsPath().c_str()));
    EM_ASM({ if (Module["pelmoraSettings"]) Module["pelmoraSettings"]($0, $1, $2, UTF8ToString($3)); },
           saved.language, saved.difficulty, saved.volume, at);
}

}  // namespace

// Which screen a frame shows, for the page's layout around it (the page
// asks as each frame comes; its words follow the language report() gives):
// 0 none of a game's, 1 a game on the move (its countdown too), 2 paused,
// 3 over.
extern "C" EMSCRIPTEN_KEEPALIVE int webScreenShown() {
    if (game.mode != MODE_PLAY) return 0;
    if (!game.frozen) return 1;
    return game.gameOver ? 3 : 2;
}

void webReadSettings() {
    settingsPath() = settingsFilePath();
    readSettingsFile(settingsPath(), &saved);
}

void webApplySettings() {
    game.setLanguage(saved.language);
    game.setDifficulty(saved.difficulty);
    game.setVolume(saved.volume);
    applied = true;
    report();
}

void webSaveSettings() {
    if (!applied) return;
    SavedSettings now = saved;
    now.language = game.language;
    now.difficulty = game.difficulty;
    now.volume = game.volume;
    if (now == saved) return;
    saved = now;
    report();
    // A file that cannot be written in the page's memory is simply not saved.
    if (writeSettingsFile(settingsPath(), saved))
        EM_ASM({ if (Module["pelmoraStore"]) Module["pelmoraStore"](); });
}
