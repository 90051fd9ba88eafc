#include "platform/web/web_keep.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <emscripten.h>
#include <SDL/SDL_keysym.h>

#include "core/game.h"
#include "keep/keep.h"
#include "keep/keep_file.h"
#include "keep/keep_show.h"
#include "keep/keep_store.h"
#include "loop/loop_driver.h"
#include "loop/loop_replay.h"
#include "loop/pass_seam.h"
#include "platform/settings/settings_file.h"
#include "platform/web/web.h"
#include "platform/web/web_input.h"

namespace {

// The last game played here, for the page's Save control; the page's memory
// only, as a download takes it from there.
const char LAST_GAME[] = "/tmp/pelmora-last-game.replay";
bool lastGameKept = false;

bool replayEnded = false;
ReplayOutcome outcome;
std::string playing;  // the replay's name in the page's line

std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    int at = static_cast<int>(reinterpret_cast<intptr_t>(line.c_str()));
    EM_ASM({ if (Module["pelmoraKeepSay"]) Module["pelmoraKeepSay"](UTF8ToString($0)); }, at);
}

void stored() { EM_ASM({ if (Module["pelmoraStore"]) Module["pelmoraStore"](); }); }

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
    stored();
}

void tooLong() { say("This game is too long to keep: it is not recorded"); }

void endedHere(const ReplayOutcome& how) {
    replayEnded = true;
    outcome = how;
}

void play(const std::string& path, const std::string& what) {
    std::string refused = loopLoadReplay(path);
    if (refused.empty()) refused = loopStartReplay(endedHere);
    // The replay is watched from the table, which it leaves.
    if (refused.empty()) keepShowRecordsTable(false);
    if (!refused.empty()) {
        say(what + " " + refused);
        return;
    }
    playing = what;
    replayEnded = false;
    say(what + " plays");
}

}  // namespace

void webKeepGames() {
    std::string settings = settingsFilePath();
    keepOpenStore(settings.empty() ? "" : folderOf(settings));
    stored();  // a damaged table set aside
    keepRecordGames(finished, tooLong);
    // ?records=hidden: the games are kept, but nothing of them drawn over the
    // frames, so that a test sees the game's own frames as the simulator
    // draws them. The title has no hint: the page's Scores control stands
    // for it.
    bool hidden = EM_ASM_INT({
        return new URLSearchParams(location.search).get("records") === "hidden" ? 1 : 0;
    }) != 0;
    keepShowRecordsOn(!hidden, false);
    loopSplice(keepFilterInput, keepDecorate);
}

void webReplayFrame() {
    if (!replayEnded) return;
    replayEnded = false;
    loopLeaveReplay();
    webFrameChanged();
    say(outcome.reached ? playing + " ended at score " + std::to_string(outcome.score)
                        : playing + " stopped: " + outcome.why);
}

extern "C" {

// What the page's controls show, as keepRecordsState's bits, and 16 a
// replay paused, 32 it runs fast, 64 a game was played here.
EMSCRIPTEN_KEEPALIVE int webKeepState() {
    return keepRecordsState() | (loopReplayPaused() ? 16 : 0) | (loopReplayFast() ? 32 : 0) |
           (lastGameKept ? 64 : 0);
}

// The page's Scores control: the table on the title, then the next difficulty.
EMSCRIPTEN_KEEPALIVE void webRecordsControl() {
    keepRecordsControl();
    webFrameChanged();
}

// A replay's file in the game's files, for a download: 0 the last game
// played here, 1 the best of the table's difficulty; "" when there is none.
EMSCRIPTEN_KEEPALIVE const char* webReplayFile(int which) {
    static std::string path;
    path = which == 0 ? (lastGameKept ? LAST_GAME : "") : keepBestReplayPath();
    return path.c_str();
}

// The page's Watch control: the best of the table's difficulty played back.
EMSCRIPTEN_KEEPALIVE void webWatchBest() {
    std::string best = keepBestReplayPath();
    if (keepRecordsTableShown() && !best.empty()) play(best, "The best game");
}

// The page's controls while a replay plays: 0 pause, 1 fast, 2 leave.
EMSCRIPTEN_KEEPALIVE void webReplayControl(int what) {
    const int keys[] = {SDLK_SPACE, SDLK_RIGHT, SDLK_ESCAPE};
    if (what >= 0 && what < 3) loopReplayKey(keys[what], true, webNow());
}

// A replay file the page wrote into the game's files (the player opened it).
EMSCRIPTEN_KEEPALIVE void webOpenReplay(const char* path, const char* name) {
    play(path, std::string("The replay ") + name);
}

}  // extern "C"
