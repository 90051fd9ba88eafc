// The main loop and the entry function around it (main.cpp).
#ifndef PELMORA_MAIN_H
#define PELMORA_MAIN_H

#include <cstdint>

// One pass of the main loop. Both stamps start at 0.
struct LoopStamps {
    uint32_t logic = 0;  // ms, when the last logic frame finished drawing
    uint32_t rise = 0;   // ms, when the last rise tick ran
};
void mainLoopPass(LoopStamps& stamps);

// Milliseconds until the next logic frame, rise tick or animation step is
// due, 0 if one is due now. The desktop sleeps this long when idle.
uint32_t msUntilNextStep(const LoopStamps& stamps);

// How long the stack waits between rise ticks at the game's speed.
uint32_t riseIntervalMs();

// The entry function's body; each build's main() calls it. It is the start
// and then the main loop for ever; a start that answers false (no register
// block) ends the program with 0. A host that runs the passes itself (the
// browser) calls gameStart() and then mainLoopPass() on each of its frames.
bool gameStart();
int gameMain();

#endif
