// The one Game. Its construction, during static initialisation, is the whole
// start-up; it writes through C's stdio, which exists before any constructor.
#include "core/game.h"

Game game;
