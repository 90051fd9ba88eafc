// Controls of the simulated platform, for pelmora-sim and the unit tests.
#ifndef PELMORA_SIM_H
#define PELMORA_SIM_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct Cell;
struct PassInput;

// Each setter is seen by the game's next question, in a pass or between.
void simSetTicks(uint32_t ticks);
void simSetCalendar(long seconds);  // from the current tick on
void simSetButtons(uint32_t word);
// No gate lines, register lines, @sound or @music lines from now on.
void simSetQuiet();
// The simulated clock, as the script sees it at a pass's top.
uint32_t simTicks();

// The state as the script's `dump` prints it (sim_script.cpp), at `tick`.
void simDumpState(uint32_t tick);

// Every effect, music start, logic frame and rise tick since the last call, oldest first. The first
// call switches the printed @sound/@music lines off in favour of this list.
std::vector<std::string> simTakeEvents();

// What the last main-loop pass handed platformIdle.
uint32_t simIdleWait();

// The script's finger (sim_touch.cpp), in the screen's pixels. Each answers
// false when the touches the game has not taken fill the queue. A drag puts
// the finger down at `now`, moves it straight at each pass (simDragPass) and
// lifts it `ms` later; with ms 0 all at once. Any touch makes the screen one
// that takes touches (platformHasTouch).
bool simTouch(uint8_t phase, int x, int y);
bool simStartDrag(int x1, int y1, int x2, int y2, uint32_t ms, uint32_t now);
bool simDragPass(uint32_t now);
void simTouchReset();  // no touch screen, no finger, nothing waiting for the game
// The touches since the last pass, and whether the screen takes touches.
void simTakeTouches(PassInput* input);

// Runs script lines from `script` at the start of main-loop passes
// (sim_script.cpp).
void simSetScript(std::FILE* script, const char* name);

// Writes a surface as an 8-bit RGB PNG. Answers false on failure (sim_png.cpp).
bool simWritePng(const char* path, struct SDL_Surface* surface);

// The well (sim_board.cpp). Sets rows 0..12 and the waiting row from 14 lines
// of 6 cells ('.' empty, a digit from '0' the colour of that number in
// board/colours.h), clearing stages and marks. Answers the first bad line,
// or an empty text.
std::string simLoadBoard(const std::vector<std::string>& rows);

// Rows 0..12, one line each, a cell as simCellChar shows it.
std::string simBoardText();
// '.' empty, a digit, '*' exploding.
char simCellChar(const Cell& cell);

// Checks the game's invariants; answers an empty text when all hold.
std::string simCheckInvariants();

#endif
