// The one Game. Its construction, during static initialisation, is the whole
// start-up; <iostream> comes first so the standard streams exist by then.
#include <iostream>

#include "core/game.h"

Game game;
