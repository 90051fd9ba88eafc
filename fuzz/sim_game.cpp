// The one Game the simulator's script reads and writes, without its
// start-up: zeroed storage under the game's own symbol, reset per input.
#include "core/game.h"

alignas(Game) unsigned char fuzzGameBytes[sizeof(Game)] __asm__("game");
