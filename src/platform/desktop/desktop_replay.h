// pelmora --replay FILE: a kept game played again in the window at its own
// pace, with sound (loop/loop_replay.h, loop/loop_driver.h: Space pauses,
// the right arrow switches between its pace and four times as fast, Escape
// leaves); the keyboard does not play.
#ifndef PELMORA_DESKTOP_REPLAY_H
#define PELMORA_DESKTOP_REPLAY_H

// Reads the replay; false, after one line, when it is refused.
bool desktopLoadReplay(const char* path);
bool desktopReplayLoaded();

// main()'s body for a loaded replay: the game's start, then the replay's
// passes as they come due until it ends, then the program's end (status 0
// when the game reached the replay's end or the player left it, 1 when it
// stopped fitting the game).
int desktopPlayReplay();

#endif
