#include "platform/desktop/desktop_x11.h"

#include <dlfcn.h>

#include <SDL/SDL.h>
#include <SDL/SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

XErrorHandler sdlErrorHandler = nullptr;
void (*onWindowGone)() = nullptr;
void (*onDisplayLost)() = nullptr;
Window watchedWindow = 0;  // the top-level window, which SDL keeps for its whole life

int windowError(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow || error->error_code == BadDrawable) {
        onWindowGone();
        return 0;
    }
    return sdlErrorHandler ? sdlErrorHandler(display, error) : 0;
}

int connectionError(Display*) {
    onDisplayLost();
    return 0;
}

}  // namespace

void desktopWatchX11(void (*windowGone)(), void (*displayLost)()) {
    onWindowGone = windowGone;
    onDisplayLost = displayLost;
    // libX11 comes loaded with SDL; looked up here, so nothing links it twice.
    using SetError = XErrorHandler (*)(XErrorHandler);
    using SetIOError = XIOErrorHandler (*)(XIOErrorHandler);
    void* setError = dlsym(RTLD_DEFAULT, "XSetErrorHandler");
    void* setIOError = dlsym(RTLD_DEFAULT, "XSetIOErrorHandler");
    if (setError) sdlErrorHandler = reinterpret_cast<SetError>(setError)(windowError);
    if (setIOError) reinterpret_cast<SetIOError>(setIOError)(connectionError);

    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) == 1 && info.subsystem == SDL_SYSWM_X11) {
        watchedWindow = info.info.x11.wmwindow;
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    }
}

bool desktopWindowDestroyed(const SDL_Event* event) {
    if (event->type != SDL_SYSWMEVENT || watchedWindow == 0 || !event->syswm.msg) return false;
    const XEvent& x = event->syswm.msg->event.xevent;
    return x.type == DestroyNotify && x.xdestroywindow.window == watchedWindow;
}
