// The desktop's kept games: every game recorded through keep.h, the records
// and their replays in $XDG_DATA_HOME/pelmora (~/.local/share/pelmora), and
// the records shown over the game's frames (keep_show.h).
#ifndef PELMORA_DESKTOP_KEEP_H
#define PELMORA_DESKTOP_KEEP_H

#include <string>

// The records' folder, or "" when neither XDG_DATA_HOME nor HOME says.
std::string desktopDataPath();

// Opens the records and records every game from now on; stop ends that and
// hides the table.
void desktopKeepGames();
void desktopStopKeeping();

#endif
