// The page's inputs: keys, pads, fingers and the tab's visibility, each
// noted with the time it came and handed to the pass it belongs to
// (web_input.cpp). The page calls the exported web* and pelmoraTouch.
#ifndef PELMORA_WEB_INPUT_H
#define PELMORA_WEB_INPUT_H

#include <cstdint>

struct PassInput;

// The page's clock, ms since the page started, as SDL's ticks count.
uint32_t webNow();

// The inputs that have come by the pass's tick, into the desktop's key
// logic and the pass's touches.
void webReadInputs(PassInput* input);

// The key logic's notes: a logic frame done, a press the gate accepted.
void webLogicFrameDone();
void webPressAccepted(int button, uint32_t at);

#endif
