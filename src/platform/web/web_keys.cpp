#include "platform/web/web_keys.h"

#include <cctype>
#include <cstring>

namespace {

struct NamedKey {
    const char* name;
    SDLKey key;
};

// KeyboardEvent.key for the keys without a character of their own.
const NamedKey NAMED_KEYS[] = {
    {"ArrowUp", SDLK_UP},       {"ArrowDown", SDLK_DOWN},       {"ArrowLeft", SDLK_LEFT},
    {"ArrowRight", SDLK_RIGHT}, {"Enter", SDLK_RETURN},         {"Escape", SDLK_ESCAPE},
    {"Backspace", SDLK_BACKSPACE}, {"PageUp", SDLK_PAGEUP},     {"PageDown", SDLK_PAGEDOWN},
    {"F1", SDLK_F1},            {"F2", SDLK_F2},                {"F3", SDLK_F3},
    {"F4", SDLK_F4},            {"F11", SDLK_F11},
};

// KeyboardEvent.code of the number pad, whatever Num Lock says.
const NamedKey PAD_KEYS[] = {
    {"Numpad1", SDLK_KP1}, {"Numpad2", SDLK_KP2}, {"Numpad3", SDLK_KP3},
    {"Numpad4", SDLK_KP4}, {"Numpad6", SDLK_KP6}, {"Numpad7", SDLK_KP7},
    {"Numpad8", SDLK_KP8}, {"Numpad9", SDLK_KP9}, {"NumpadEnter", SDLK_KP_ENTER},
    {"NumpadAdd", SDLK_KP_PLUS}, {"NumpadSubtract", SDLK_KP_MINUS},
};

}  // namespace

SDLKey webKeySym(const char* key, const char* code) {
    for (const NamedKey& pad : PAD_KEYS)
        if (std::strcmp(code, pad.name) == 0) return pad.key;
    // A printable character is its own lower-case key, as in SDL 1.2.
    if (key[0] && !key[1] && key[0] >= ' ' && key[0] < 127)
        return static_cast<SDLKey>(std::tolower(static_cast<unsigned char>(key[0])));
    for (const NamedKey& named : NAMED_KEYS)
        if (std::strcmp(key, named.name) == 0) return named.key;
    return SDLK_UNKNOWN;
}

