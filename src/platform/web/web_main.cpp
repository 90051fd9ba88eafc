// The browser's entry: the start as on every build, then at each frame the
// browser draws, the passes that have come due by the page's clock, and the
// last frame drawn shown, since a page may not loop for ever.
#include <emscripten.h>

#include "core/main.h"
#include "gfx/text.h"
#include "loop/loop_driver.h"
#include "platform/web/web.h"
#include "platform/web/web_input.h"
#include "platform/web/web_keep.h"
#include "platform/web/web_settings.h"

namespace {

void frame() {
    loopRunDue(webNow());
    webShowFrame();
    webReplayFrame();
}

}  // namespace

int main() {
    // The page's keys are the desktop's: the pause screen names them.
    useKeyboardTexts();
    webApplySettings();
    webKeepGames();
    if (!gameStart()) return 0;
    emscripten_set_main_loop(frame, 0, 1);
    return 0;
}
