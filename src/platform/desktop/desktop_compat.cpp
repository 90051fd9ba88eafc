#include "platform/desktop/desktop_compat.h"

#include <cstdlib>

void desktopAskCompatLayer() {
    // The picture is scaled by whole factors here into a window or screen of
    // its own size; the layer's own scaling would blur it.
    setenv("SDL12COMPAT_SCALE_METHOD", "nearest", 0);
}
