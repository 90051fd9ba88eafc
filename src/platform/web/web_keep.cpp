#include "platform/web/web_keep.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <emscripten.h>

#include "core/game.h"
#include "keep/keep.h"
#include "keep/keep_file.h"
#include "keep/keep_show.h"
#include "keep/keep_store.h"
#include "platform/settings/settings_file.h"
#include "platform/web/web_replay.h"

namespace {

// The last game played here, for the page's Save control; the page's memory
// only, as a download takes it from there.
const char LAST_GAME[] = "/tmp/pelmora-last-game.replay";
bool lastGameKept = false;
// ?records=hidden: the games are kept, but nothing of them drawn over the
// frames, so that a test sees the game's own frames as the simulator draws them.
bool recordsHidden = false;

std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

// For the page's tests, and only when a test asks for it: each game's last
// frame as the game drew it, RGBA, as the desktop writes it to
// PELMORA_LAST_GAME_FRAME.
void showLastFrame() {
    if (!EM_ASM_INT({ return Module["pelmoraGameFrame"] ? 1 : 0; })) return;
    SDL_Surface* frame = game.screen;
    std::vector<uint8_t> rgba(static_cast<std::size_t>(frame->w * frame->h) * 4);
    uint8_t* out = rgba.data();
    for (int y = 0; y < frame->h; ++y)
        for (int x = 0; x < frame->w; ++x, out += 4) {
            const uint8_t* at = static_cast<const uint8_t*>(frame->pixels) + y * frame->pitch +
                                x * frame->format->BytesPerPixel;
            Uint32 pixel = frame->format->BytesPerPixel == 2
                               ? *reinterpret_cast<const Uint16*>(at)
                               : *reinterpret_cast<const Uint32*>(at);
            SDL_GetRGB(pixel, frame->format, &out[0], &out[1], &out[2]);
            out[3] = 255;
        }
    int at = static_cast<int>(reinterpret_cast<intptr_t>(rgba.data()));
    EM_ASM({ Module["pelmoraGameFrame"](HEAPU8.slice($0, $0 + $1 * $2 * 4), $1, $2); }, at,
           frame->w, frame->h);
}

void finished(const Replay& replay) {
    showLastFrame();
    lastGameKept = writeWholeFile(LAST_GAME, encodeReplay(replay));
    keepStoreGame(replay);
    webKeepStored();
}

void tooLong() { webKeepSay("This game is too long to keep: it is not recorded"); }

}  // namespace

void webKeepGames() {
    std::string settings = settingsFilePath();
    keepOpenStore(settings.empty() ? "" : folderOf(settings));
    webKeepStored();  // a damaged table set aside
    keepRecordGames(finished, tooLong);
    recordsHidden = EM_ASM_INT({
        return new URLSearchParams(location.search).get("records") === "hidden" ? 1 : 0;
    }) != 0;
    webShowRecords(true);
}

void webShowRecords(bool on) { keepShowRecordsOn(on && !recordsHidden, false); }

void webKeepStored() {
    EM_ASM({ if (Module["pelmoraStore"]) Module["pelmoraStore"](); });
}

bool webRecordsTakeTouch(const TouchPoint& point) {
    if (!keepRecordsTableShown()) return false;
    if (point.phase == TOUCH_UP) keepShowRecordsTable(false);
    return true;
}

void webKeepSay(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
    int at = static_cast<int>(reinterpret_cast<intptr_t>(line));
    EM_ASM({ if (Module["pelmoraKeepSay"]) Module["pelmoraKeepSay"](UTF8ToString($0)); }, at);
}

extern "C" {

// What the page's controls show, as bits: 1 the title, 2 the records'
// table, 4 its difficulty's best has a replay, 8 a replay plays, 16 it is
// paused, 32 it runs fast, 64 a game was played here; the table's
// difficulty from bit 8.
EMSCRIPTEN_KEEPALIVE int webKeepState() {
    int state = game.mode == MODE_TITLE ? 1 : 0;
    if (keepRecordsTableShown()) {
        state |= 2;
        if (!keepRecords().rows[keepRecordsTableDifficulty()].empty()) state |= 4;
    }
    state |= webReplayState();
    if (lastGameKept) state |= 64;
    return state | keepRecordsTableDifficulty() << 8;
}

// The page's Scores control: the table on the title, then the next difficulty.
EMSCRIPTEN_KEEPALIVE void webRecordsControl() {
    if (keepRecordsTableShown()) keepRecordsNextDifficulty();
    else keepShowRecordsTable(true);
}

// A replay's file in the game's files, for a download: 0 the last game
// played here, 1 the best of the table's difficulty; "" when there is none.
EMSCRIPTEN_KEEPALIVE const char* webReplayFile(int which) {
    static std::string path;
    path.clear();
    if (which == 0 && lastGameKept) path = LAST_GAME;
    const auto& rows = keepRecords().rows[keepRecordsTableDifficulty()];
    if (which == 1 && !rows.empty()) path = keepReplayPath(rows.front());
    return path.c_str();
}

// The page's Watch control: the best of the table's difficulty played back.
EMSCRIPTEN_KEEPALIVE void webWatchBest() {
    const auto& rows = keepRecords().rows[keepRecordsTableDifficulty()];
    if (keepRecordsTableShown() && !rows.empty())
        webPlayReplay(keepReplayPath(rows.front()), "The best game");
}

}  // extern "C"
