#include "platform/desktop/desktop_keep.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/game.h"
#include "keep/keep.h"
#include "keep/keep_show.h"
#include "keep/keep_store.h"
#include "loop/pass_seam.h"

namespace {

// For the tests: each game's last frame, as the game drew it, as a PPM
// picture where PELMORA_LAST_GAME_FRAME says.
void writeLastFrame(const char* path) {
    SDL_Surface* frame = game.screen;
    std::FILE* file = std::fopen(path, "wb");
    if (!file) return;
    std::fprintf(file, "P6\n%d %d\n255\n", frame->w, frame->h);
    for (int y = 0; y < frame->h; ++y)
        for (int x = 0; x < frame->w; ++x) {
            const Uint8* at = static_cast<const Uint8*>(frame->pixels) + y * frame->pitch +
                              x * frame->format->BytesPerPixel;
            Uint32 pixel = 0;
            std::memcpy(&pixel, at, frame->format->BytesPerPixel);
            Uint8 rgb[3];
            SDL_GetRGB(pixel, frame->format, &rgb[0], &rgb[1], &rgb[2]);
            std::fwrite(rgb, 1, 3, file);
        }
    std::fclose(file);
}

void finished(const Replay& replay) {
    if (const char* path = std::getenv("PELMORA_LAST_GAME_FRAME")) writeLastFrame(path);
    keepStoreGame(replay);
}

void tooLong() {
    std::printf("This game is too long to keep: it is not recorded\n");
    std::fflush(stdout);
}

}  // namespace

std::string desktopDataPath() {
    const char* data = std::getenv("XDG_DATA_HOME");
    // XDG ignores a relative XDG_DATA_HOME, and so do we.
    if (data && data[0] == '/') return std::string(data) + "/pelmora";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/share/pelmora";
    return "";
}

void desktopKeepGames() {
    keepOpenStore(desktopDataPath());
    keepRecordGames(finished, tooLong);
    // For the tests, as the page's records=hidden: PELMORA_RECORDS=hidden keeps
    // the games but draws nothing over them, so the frames are the simulator's.
    const char* records = std::getenv("PELMORA_RECORDS");
    keepShowRecordsOn(!records || std::strcmp(records, "hidden") != 0);
    loopSplice(keepFilterInput, keepDecorate);
}

void desktopStopKeeping() {
    keepStop();
    keepShowRecordsOn(false);
}
