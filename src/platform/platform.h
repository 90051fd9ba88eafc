// The one seam between the game and whatever it runs on.
//
// Game code reads time, buttons, the register block and the launcher only
// through these calls. Each build links exactly one host:
//   handheld/     the console itself ("/dev/GPIO", "/dev/mem", the launcher)
//   desktop/      a Linux desktop: keyboard and joystick, no hardware access
//   sim/          pelmora-sim and the tests: a scripted clock and button word
//   web/          a browser page: the desktop's keys, a canvas, Web Audio
// and null/null_host.cpp, every call's default (a register block in
// ordinary memory, no launcher, no touches, no trace, silent notes): a host
// defines only the calls it answers otherwise. The hosts whose games are
// kept (desktop, sim, web) link the loop room's answers of the input calls
// (loop/pass_seam.cpp) and hand over their inputs once a pass instead, by
// platformReadPass at the end of this file.
#ifndef PELMORA_PLATFORM_H
#define PELMORA_PLATFORM_H

#include <cstddef>
#include <cstdint>

struct SDL_Surface;

// Called first thing in the Game's construction, before SDL_Init, so a build
// can choose its SDL drivers.
void platformStartup();

// Milliseconds since start, unsigned and wrapping like SDL_GetTicks.
uint32_t platformTicks();

// Calendar time in whole seconds, for seeding rand().
long platformCalendarSeconds();

// Button word source. Open answers a handle >= 0, or < 0 when there is none.
int platformOpenButtons();
// Replaces *word with the newest 32-bit button word if a whole one is ready;
// otherwise leaves it alone (the buttons keep their last state).
void platformReadButtons(int handle, uint32_t* word);

// Register block. Open answers a descriptor (>= 0) or -1 with errno set;
// map answers the block's address or nullptr with errno set.
int platformOpenRegisters();
volatile void* platformMapRegisters(int fd, std::size_t length, uint32_t physical);

// Hands the console back to its launcher. Returns only if that failed.
void platformStartLauncher();

// True once the host has asked the game to end: a signal, or a closed
// window. The main loop then leaves as the main menu's Quit does.
bool platformQuitRequested();

// True when the host wants a running game paused as START pauses it (the
// desktop's window lost focus). Asking takes the request, so the game asks
// only while a game runs. The console and the simulator never want it.
bool platformPauseRequested();

// True when the console's full trace goes to standard output: the register
// block's lines and the line of every gated button test. The console and
// the simulator always print it; the desktop only when asked to.
bool platformTracing();

// Called when the audio device will not open. True when the build can play
// on without sound: it has said so in one line and chosen a silent output,
// and the game opens the audio once more. False: the game ends there.
bool platformPlaySilently();

// Sample frames of the audio device's buffer, given the console's own.
int platformAudioBuffer(int consoleFrames);

// How the register trace names the device the block is mapped through.
const char* platformRegisterDevice();

// Video mode for the game's 320x240 screen. The surface returned is what the
// game draws on; platformPresent shows it.
SDL_Surface* platformSetVideoMode(int width, int height, int bpp, uint32_t flags);
void platformPresent(SDL_Surface* screen);

// Called at the top of every pass of the main loop, before the buttons are
// read. On the hosts whose games are kept, the loop room takes the pass's
// inputs here (platformReadPass).
void platformBeginPass();

// Called at the end of every pass. A platform may give the processor back
// here, for no longer than msUntilDue, when the loop's next logic frame,
// rise tick or animation step falls due (0: one is due now); the handheld
// and the simulator return at once.
void platformIdle(uint32_t msUntilDue);

// A finger on the screen, in the game's 320x240 pixels (may lie outside it).
enum TouchPhase : uint8_t { TOUCH_DOWN = 1, TOUCH_MOVE = 2, TOUCH_UP = 3 };
struct TouchPoint {
    int16_t x;
    int16_t y;
    uint8_t phase;
};
// True once the screen is known to take touches (the browser on a phone, or
// after any touch): the game then takes touches at each logic frame and its
// texts name taps rather than buttons. The console and the desktop: false.
bool platformHasTouch();
// Takes the oldest touch not yet taken; false when there is none.
bool platformTakeTouch(TouchPoint* out);

// Observation points for the simulator and the desktop's keys; no-ops on the
// console.
void platformNoteEffect(const char* name);
void platformNoteMusic(const char* path);
void platformNoteLogicFrame();
void platformNoteRiseTick();
// The gate accepted a press of `button` (a Button) at `at` ms. The desktop
// shows a key's press until then.
void platformNoteAcceptedPress(int button, uint32_t at);
// The game is about to enter screen mode `mode` (a GameMode): called first
// thing in setMode, before anything of the new mode is dealt or drawn.
void platformNoteMode(int mode);

// --- the hosts whose games are kept -----------------------------------------
// The inputs of the pass about to run (loop/pass_input.h), asked once at its
// top, and at the start and in tests when asked afresh: the clock (on the
// browser the loop's own, loopSteppedTick), the calendar, the button word,
// a quit request, whether it wants a running game paused (from a loss of
// focus until focus comes back), the touches since the last call and
// whether the screen takes touches. The simulator advances its clock and
// runs its script here.
struct PassInput;
void platformReadPass(PassInput* input);

#endif
