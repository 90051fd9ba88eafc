// The main loop's pass and what runs passes: the console's endless loop, the
// driver that runs the passes due by a clock (loop_driver.h), and the record
// every answer of a pass comes from on the hosts whose games are kept
// (pass_input.h).
#ifndef PELMORA_LOOP_H
#define PELMORA_LOOP_H

#include <cstdint>

// When the loop last did each kind of work. Every stamp starts at 0.
struct LoopStamps {
    uint32_t logic = 0;  // ms, when the last logic frame finished drawing
    uint32_t rise = 0;   // ms, when the last rise tick ran
    // The next logic frame, rise tick or animation step, as last worked out
    // for platformIdle: due nextStepIn ms after answeredAt.
    uint32_t answeredAt = 0;
    uint32_t nextStepIn = 0;
};

// The stamps of the loop the program runs (a test may run passes on stamps
// of its own): a kept game starts from them and sets them.
LoopStamps& loopStamps();

// One pass of the main loop, ending in platformIdle.
void mainLoopPass(LoopStamps& stamps);
// The same pass without the idle, for a driver that steps its own clock:
// answers the ms until the next logic frame, rise tick or animation step.
uint32_t loopPass(LoopStamps& stamps);

// Passes for ever.
[[noreturn]] void loopForever();

// How long the stack waits between rise ticks at the game's speed.
uint32_t riseIntervalMs();

#endif
