#include "platform/desktop/desktop_compat.h"

#include <cstdlib>

#include <SDL/SDL.h>

namespace {

const char GAME_CONTROLLERS[] = "SDL12COMPAT_USE_GAME_CONTROLLERS";
// sdl12-compat reports itself as 1.2.50 and later; SDL 1.2 ended at 1.2.15.
const int FIRST_COMPAT_PATCH = 50;
// A sound server plays a stream in periods of its own and underruns a
// console-sized buffer (64 frames). SDL 1.2's PulseAudio driver asks for two
// buffers: with 512 frames (23 ms) the server holds 46 ms, and an effect is
// heard 23-46 ms after the frame that started it.
const int SDL12_AUDIO_FRAMES = 512;
// sdl12-compat opens SDL2's device at 44100 Hz with as many frames as the
// game asks for, and SDL2's PulseAudio driver lets the server hold just one
// such buffer: 12 ms at 512 frames, which underran on a machine at a load of
// 6 of its 15 cores. So the game mixes in small buffers (12 ms at its 22050
// Hz) and asks the server, through libpulse, to hold 36 ms: an effect is
// heard at most 48 ms after its frame.
const int COMPAT_AUDIO_FRAMES = 256;
const char COMPAT_SERVER_MS[] = "36";
// A game controller's buttons up to the d-pad's last; its left stick.
const int READ_BUTTONS = 15;
const int READ_AXES = 2;

bool onCompatLayer() {
    const SDL_version* version = SDL_Linked_Version();
    return version && version->patch >= FIRST_COMPAT_PATCH;
}

}  // namespace

void desktopAskCompatLayer() {
    // A pad with a mapping keeps one numbering whatever its driver, and the
    // mapping the firmware or the player gives says which button is where.
    setenv(GAME_CONTROLLERS, "1", 0);
    // The picture is scaled by whole factors here into a window or screen of
    // its own size; the layer's own scaling would blur it.
    setenv("SDL12COMPAT_SCALE_METHOD", "nearest", 0);
    if (onCompatLayer()) setenv("PULSE_LATENCY_MSEC", COMPAT_SERVER_MS, 0);
}

PadNumbering desktopPadNumbering() {
    static const PadNumbering numbering = [] {
        if (!onCompatLayer()) return PAD_LINUX;
        // As the layer reads its switches: a number, 0 off.
        const char* asked = std::getenv(GAME_CONTROLLERS);
        return asked && std::atoi(asked) != 0 ? PAD_GAME_CONTROLLER : PAD_LINUX;
    }();
    return numbering;
}

int desktopAudioFrames() { return onCompatLayer() ? COMPAT_AUDIO_FRAMES : SDL12_AUDIO_FRAMES; }

void desktopReadPad(DesktopInput* input, uint32_t now) {
    static bool looked = false;
    static SDL_Joystick* pad = nullptr;
    static Uint8 buttons[READ_BUTTONS] = {};
    static Sint16 axes[READ_AXES] = {};
    if (desktopPadNumbering() != PAD_GAME_CONTROLLER) return;
    if (!looked) {
        looked = true;
        if (SDL_NumJoysticks() > 0) pad = SDL_JoystickOpen(0);
    }
    if (!pad) return;
    SDL_Event event = {};
    for (int i = 0; i < READ_BUTTONS; ++i) {
        Uint8 down = SDL_JoystickGetButton(pad, i);
        if (down == buttons[i]) continue;
        buttons[i] = down;
        event.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
        event.jbutton.button = static_cast<Uint8>(i);
        event.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
        input->take(event, now);
    }
    for (int i = 0; i < READ_AXES; ++i) {
        Sint16 value = SDL_JoystickGetAxis(pad, i);
        if (value == axes[i]) continue;
        axes[i] = value;
        event.type = SDL_JOYAXISMOTION;
        event.jaxis.axis = static_cast<Uint8>(i);
        event.jaxis.value = value;
        input->take(event, now);
    }
}
