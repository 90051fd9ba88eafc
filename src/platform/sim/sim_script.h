// Between the simulator's platform (sim.cpp) and its script (sim_script.cpp).
#ifndef PELMORA_SIM_SCRIPT_H
#define PELMORA_SIM_SCRIPT_H

// True once simSetScript has been given a script; the unit tests give none
// and set the clock themselves.
bool simScriptLoaded();

// Runs the script's lines due at this pass, until one waits.
void simScriptPass();

// After `check`, in play: ends the run with @invariant and status 3 when an
// invariant is broken.
void simCheckpoint(const char* when);

#endif
