// The one Game. Its construction, during static initialisation, is the whole
// start-up; it writes through C's stdio, which exists before any constructor.
#include "core/game.h"
#include "gfx/cache.h"

// Defined before the Game, so that it is built before the Game's
// construction can draw or load a level.
ScreenCache screenCache;
Game game;
