// Shared helpers: the tests drive the one global Game on the simulated
// platform, from the project root so that data/ is found.
#ifndef PELMORA_TEST_SUPPORT_H
#define PELMORA_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game.h"
#include "core/main.h"
#include "loop/loop.h"
#include "platform/sim/sim.h"

// The one Game is shared by every test of a run, so each test starts from a
// reset one instead of cleaning up after itself: the title screen, English,
// EASY, the console's texts, no menu built, volume 96, not frozen, every
// animation player stopped (sheet 0 hidden, sheet 1 shown), an empty well,
// no button held, no touch screen or finger, the clock and the button gate
// at 0, and the event list emptied.
void resetGame();

class GameTest : public ::testing::Test {
protected:
    void SetUp() override { resetGame(); }
};

// A well from its lowest rows: `bottom` holds the last rows (row 12 last),
// each six cells of '.' or '0'-'5'; rows above are empty.
std::vector<std::string> well(std::vector<std::string> bottom, std::string next = "012345");

// A game in play with the countdown over, the given well, nothing
// exploding, no combo, and the event list emptied.
void startPlaying(const std::vector<std::string>& rows);

// The events recorded since the last call, only those starting with `kind`.
std::vector<std::string> takeEvents(const std::string& kind = "sound");

// The well as text: rows 0..12, '*' for exploding cells.
std::string wellText();
std::string expectedWell(std::vector<std::string> bottom);

// Cursor position over a cell while riseOffset is 0.
void putCursor(int column, int row);

// A replay of one pass, every input of it 0, with the game's version.
struct Replay;
Replay onePassReplay(const char* gameVersion);

#endif
