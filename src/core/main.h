// The entry function (main.cpp): the start, then the main loop (loop/loop.h).
#ifndef PELMORA_MAIN_H
#define PELMORA_MAIN_H

// The entry function's body; each build's main() calls it. It is the start
// and then the main loop for ever; a start that answers false (no register
// block) ends the program with 0. A host that runs the passes itself (the
// browser, a replay) calls gameStart() and then runs passes.
bool gameStart();
int gameMain();

#endif
