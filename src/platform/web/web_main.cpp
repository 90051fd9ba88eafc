// The browser's entry: the start as on every build, then one pass of the
// main loop per frame the browser draws, since a page may not loop for ever.
#include <emscripten.h>

#include "core/main.h"
#include "gfx/text.h"
#include "platform/web/web_keep.h"
#include "platform/web/web_replay.h"
#include "platform/web/web_settings.h"

namespace {

LoopStamps stamps;

// A replay runs the passes that have come due instead.
void pass() {
    if (!webReplayPasses()) mainLoopPass(stamps);
}

}  // namespace

int main() {
    // The page's keys are the desktop's: the pause screen names them.
    useKeyboardTexts();
    webApplySettings();
    webKeepGames();
    webReplayUse(&stamps);
    if (!gameStart()) return 0;
    emscripten_set_main_loop(pass, 0, 1);
    return 0;
}
