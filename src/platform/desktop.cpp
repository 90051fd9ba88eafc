// A Linux desktop: the button word comes from the keyboard and joystick 0.
// The key map lives only here (and in the README).
#include <csignal>
#include <cstdint>
#include <ctime>

#include <SDL/SDL.h>

#include "core/game.h"
#include "input/buttons.h"
#include "platform/platform.h"
#include "platform/standin_registers.h"

namespace {

struct KeyBit {
    SDLKey key;
    int bit;
};

const KeyBit KEY_MAP[] = {
    {SDLK_UP, BIT_UP},           {SDLK_DOWN, BIT_DOWN},         {SDLK_LEFT, BIT_LEFT},
    {SDLK_RIGHT, BIT_RIGHT},     {SDLK_KP8, BIT_UP},            {SDLK_KP2, BIT_DOWN},
    {SDLK_KP4, BIT_LEFT},        {SDLK_KP6, BIT_RIGHT},         {SDLK_KP7, BIT_UPLEFT},
    {SDLK_KP9, BIT_UPRIGHT},     {SDLK_KP1, BIT_DOWNLEFT},      {SDLK_KP3, BIT_DOWNRIGHT},
    {SDLK_SPACE, BIT_B},         {SDLK_z, BIT_B},               {SDLK_x, BIT_A},
    {SDLK_c, BIT_X},             {SDLK_v, BIT_Y},               {SDLK_a, BIT_L},
    {SDLK_PAGEUP, BIT_L},        {SDLK_s, BIT_R},               {SDLK_PAGEDOWN, BIT_R},
    {SDLK_RETURN, BIT_START},    {SDLK_KP_ENTER, BIT_START},    {SDLK_ESCAPE, BIT_SELECT},
    {SDLK_BACKSPACE, BIT_SELECT}, {SDLK_PLUS, BIT_VOLUP},       {SDLK_EQUALS, BIT_VOLUP},
    {SDLK_KP_PLUS, BIT_VOLUP},   {SDLK_MINUS, BIT_VOLDOWN},     {SDLK_KP_MINUS, BIT_VOLDOWN},
};

// Joystick buttons in the usual order of Linux pads: south, east, west,
// north, shoulders, back, start.
const int JOY_BUTTON_BITS[] = {BIT_B, BIT_A, BIT_Y, BIT_X, BIT_L, BIT_R, BIT_SELECT, BIT_START};
const Sint16 AXIS_DEAD_ZONE = 16000;
const int BUTTON_HANDLE = 0;

uint32_t joystickWord() {
    if (SDL_NumJoysticks() < 1) return 0;
    SDL_Joystick* pad = SDL_JoystickOpened(0) ? SDL_JoystickOpen(0) : nullptr;
    if (!pad) return 0;
    SDL_JoystickClose(pad);  // SDL counts opens; the Game holds its own
    uint32_t word = 0;
    int buttons = SDL_JoystickNumButtons(pad);
    for (int i = 0; i < buttons && i < 8; ++i)
        if (SDL_JoystickGetButton(pad, i)) word |= 1u << JOY_BUTTON_BITS[i];
    if (SDL_JoystickNumAxes(pad) >= 2) {
        Sint16 x = SDL_JoystickGetAxis(pad, 0), y = SDL_JoystickGetAxis(pad, 1);
        if (x < -AXIS_DEAD_ZONE) word |= 1u << BIT_LEFT;
        if (x > AXIS_DEAD_ZONE) word |= 1u << BIT_RIGHT;
        if (y < -AXIS_DEAD_ZONE) word |= 1u << BIT_UP;
        if (y > AXIS_DEAD_ZONE) word |= 1u << BIT_DOWN;
    }
    if (SDL_JoystickNumHats(pad) >= 1) {
        Uint8 hat = SDL_JoystickGetHat(pad, 0);
        if (hat & SDL_HAT_UP) word |= 1u << BIT_UP;
        if (hat & SDL_HAT_DOWN) word |= 1u << BIT_DOWN;
        if (hat & SDL_HAT_LEFT) word |= 1u << BIT_LEFT;
        if (hat & SDL_HAT_RIGHT) word |= 1u << BIT_RIGHT;
    }
    return word;
}

}  // namespace

void platformStartup() {}

uint32_t platformTicks() { return SDL_GetTicks(); }

long platformCalendarSeconds() { return static_cast<long>(std::time(nullptr)); }

int platformOpenButtons() { return BUTTON_HANDLE; }

void platformReadButtons(int, uint32_t* word) {
    // The keyboard state is as of the last event pump, one pass ago at most.
    const Uint8* keys = SDL_GetKeyState(nullptr);
    uint32_t fresh = 0;
    for (const KeyBit& entry : KEY_MAP)
        if (keys[entry.key]) fresh |= 1u << entry.bit;
    *word = fresh | joystickWord();
}

int platformOpenRegisters() { return standinOpenRegisters(); }

volatile void* platformMapRegisters(int, std::size_t length, uint32_t) {
    return standinMapRegisters(length);
}

void platformStartLauncher() {}

SDL_Surface* platformSetVideoMode(int width, int height, int bpp, uint32_t flags) {
    // SDL turns SIGINT and SIGTERM into quit events, which the game ignores;
    // give them back so Ctrl-C and kill end a desktop run.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    SDL_WM_SetCaption("Pelmora", "Pelmora");
    return SDL_SetVideoMode(width, height, bpp, flags);
}

void platformPresent(SDL_Surface* screen) { SDL_Flip(screen); }

void platformBeginPass() {}
void platformNoteEffect(const char*) {}
void platformNoteMusic(const char*) {}
void platformNoteLogicFrame() {}
void platformNoteRiseTick() {}

int main() { return gameMain(); }
