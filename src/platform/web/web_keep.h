// The page's kept games: every game recorded, the records and their replays
// in the page's storage beside the settings (web_storage.js mounts it;
// written back after each change), the records drawn over the frames as on
// the desktop, replays played at their own pace, and the page's controls
// for them (the exported web* calls).
#ifndef PELMORA_WEB_KEEP_H
#define PELMORA_WEB_KEEP_H

// Before the game starts: the records read, every game recorded from now on.
void webKeepGames();

// After a frame's passes: the page's line for a replay that ended in them.
void webReplayFrame();

#endif
