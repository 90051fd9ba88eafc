// pelmora --replay FILE: a kept game played again in the window at its own
// pace, with sound. Space pauses, the right arrow switches between its pace
// and four times as fast, Escape leaves; the keyboard does not play.
#ifndef PELMORA_DESKTOP_REPLAY_H
#define PELMORA_DESKTOP_REPLAY_H

#include <cstdint>

#include <SDL/SDL_events.h>

// Reads the replay; false, after one line, when it is refused.
bool desktopLoadReplay(const char* path);
bool desktopReplayLoaded();

// main()'s body for a loaded replay: the game's start, then the replay's
// passes until it ends, then the program's end (status 0 when the game
// reached the replay's end, 1 when it did not).
int desktopPlayReplay();

// Holds each answered tick back until its time has come, and while paused.
void desktopPaceReplay(uint32_t tick);

// True when the event is one of the replay's own keys, which it has acted on.
bool desktopReplayKey(const SDL_Event& event);

#endif
