// A kept game played back in the page: a record's replay, or a file the
// player opened. Space or the page's Pause pauses, the right arrow or 4x
// switches between its pace and four times as fast, Escape or Leave goes
// back to the title; keys, fingers and pads do not play while it runs. The
// page runs one pass per frame it draws, so the replay's passes run as
// their recorded ticks come due by the page's clock.
#ifndef PELMORA_WEB_REPLAY_H
#define PELMORA_WEB_REPLAY_H

#include <string>

struct LoopStamps;

// The loop's stamps, which a replay sets to its own; before any replay.
void webReplayUse(LoopStamps* stamps);

// Plays the replay at `path` from the title; `what` names it in the page's
// one line when it is refused.
void webPlayReplay(const std::string& path, const std::string& what);

// Runs the passes of a replay that are due; false, having run none, when no
// replay plays, and the page's own pass is to run.
bool webReplayPasses();

// 8 a replay plays (or has just ended), 16 paused, 32 fast (webKeepState's bits).
int webReplayState();

// The page was hidden: the replay's pace starts again from now.
void webReplayAnchor();

// A key while a replay plays: Space, the right arrow and Escape act.
void webReplayKey(int sym, bool down);

#endif
