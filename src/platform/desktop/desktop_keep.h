// The desktop's kept games: every game recorded through keep.h, the records
// and their replays in $XDG_DATA_HOME/pelmora (~/.local/share/pelmora), and
// what the window adds to the game's own frames: at game over the best score
// of the difficulty, and on the title, through A, the records table.
#ifndef PELMORA_DESKTOP_KEEP_H
#define PELMORA_DESKTOP_KEEP_H

#include <cstdint>
#include <string>

#include <SDL/SDL.h>

// The records' folder, or "" when neither XDG_DATA_HOME nor HOME says.
std::string desktopDataPath();

// Opens the records and records every game from now on; stop ends that and
// hides the table.
void desktopKeepGames();
void desktopStopKeeping();

// While the records table is shown the game gets no buttons; A on the
// title shows it, any button press takes it away.
void desktopFilterWord(uint32_t* word);

// The frame as the window shows it: the game's own, or a copy with the
// desktop's additions.
SDL_Surface* desktopDecorate(SDL_Surface* frame);

#endif
