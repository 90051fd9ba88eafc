// The main loop and the entry function around it (main.cpp).
#ifndef PELMORA_MAIN_H
#define PELMORA_MAIN_H

#include <cstdint>

// One pass of the main loop. Every stamp starts at 0.
struct LoopStamps {
    uint32_t logic = 0;  // ms, when the last logic frame finished drawing
    uint32_t rise = 0;   // ms, when the last rise tick ran
    // The next logic frame, rise tick or animation step, as last worked out
    // for platformIdle: due nextStepIn ms after answeredAt.
    uint32_t answeredAt = 0;
    uint32_t nextStepIn = 0;
};
void mainLoopPass(LoopStamps& stamps);

// How long the stack waits between rise ticks at the game's speed.
uint32_t riseIntervalMs();

// The entry function's body; each build's main() calls it. It is the start
// and then the main loop for ever; a start that answers false (no register
// block) ends the program with 0. A host that runs the passes itself (the
// browser) calls gameStart() and then mainLoopPass() on each of its frames.
bool gameStart();
int gameMain();

#endif
