// The well as the simulator's scripts and the tests see it: loaded from text,
// shown as text, and checked against the game's invariants.
#include <cstdarg>
#include <cstdio>

#include "core/game.h"
#include "platform/sim/sim.h"

namespace {

int colourOf(char c) {
    if (c == '.') return COLOUR_EMPTY;
    if (c >= '0' && c < '0' + COLOUR_COUNT) return c - '0';
    return -1;
}

// Room for every check broken at once, with the largest numbers.
const int FAULTS_BYTES = 8192;

// The broken invariants, each followed by "; ".
class Faults {
public:
    __attribute__((format(printf, 2, 3))) void add(const char* format, ...) {
        if (length_ >= sizeof text_) return;
        va_list arguments;
        va_start(arguments, format);
        int written = std::vsnprintf(text_ + length_, sizeof text_ - length_, format, arguments);
        va_end(arguments);
        if (written > 0) length_ += static_cast<std::size_t>(written);
    }
    std::string text() const {
        std::size_t kept = length_ < sizeof text_ ? length_ : sizeof text_ - 1;
        return std::string(text_, kept >= 2 ? kept - 2 : kept);
    }

private:
    char text_[FAULTS_BYTES] = {};
    std::size_t length_ = 0;
};

}  // namespace

char simCellChar(const Cell& cell) {
    if (cell.colour == COLOUR_EMPTY) return '.';
    if (cell.explosionStage != 0) return '*';
    if (cell.colour >= 0 && cell.colour <= 9) return static_cast<char>('0' + cell.colour);
    return '?';
}

std::string simLoadBoard(const std::vector<std::string>& rows) {
    if (rows.size() != BOARD_ROWS + 1) return "(wrong number of lines)";
    for (const std::string& row : rows) {
        if (row.size() != BOARD_COLUMNS) return row;
        for (char c : row)
            if (colourOf(c) < 0) return row;
    }
    for (int row = 0; row < BOARD_ROWS; ++row)
        for (int column = 0; column < BOARD_COLUMNS; ++column)
            game.board[column][row] = Cell{colourOf(rows[row][column]), 0, 0};
    for (int column = 0; column < BOARD_COLUMNS; ++column)
        game.nextRow[column].colour = colourOf(rows[BOARD_ROWS][column]);
    // A well set mid-explosion must not leave the stack held for ever.
    if (!game.countdownRunning()) game.riseBlocked = 0;
    return "";
}

std::string simBoardText() {
    std::string text;
    for (int row = 0; row < BOARD_ROWS; ++row) {
        for (int column = 0; column < BOARD_COLUMNS; ++column)
            text += simCellChar(game.board[column][row]);
        text += '\n';
    }
    return text;
}

std::string simCheckInvariants() {
    Faults broken;
    for (int column = 0; column < BOARD_COLUMNS; ++column) {
        if (game.board[column][0].colour != COLOUR_EMPTY)
            broken.add("block in row 0 column %d; ", column);
        for (int row = 0; row < BOARD_ROWS; ++row) {
            const Cell& cell = game.board[column][row];
            if (cell.explosionStage < 0 || cell.explosionStage > STAGE_DONE)
                broken.add("stage %d at %d,%d; ", cell.explosionStage, column, row);
            if (cell.explosionStage != 0 && !cell.marked)
                broken.add("unmarked explosion at %d,%d; ", column, row);
            if (cell.explosionStage == 0 && cell.marked)
                broken.add("stray mark at %d,%d; ", column, row);
        }
    }
    if (game.score % BLOCK_POINTS != 0) broken.add("score %u; ", game.score);
    if (game.speed < 1 || game.speed > SPEED_MAX) broken.add("speed %d; ", game.speed);
    if (game.riseOffset < 0 || game.riseOffset > RISE_STEPS)
        broken.add("riseOffset %d; ", game.riseOffset);
    if (game.volume < 0 || game.volume > VOLUME_MAX || game.volume % VOLUME_STEP != 0)
        broken.add("volume %d; ", game.volume);
    if (game.cursorX < CURSOR_MIN_X || game.cursorX > CURSOR_MAX_X ||
        (game.cursorX - CURSOR_MIN_X) % CELL_SIZE != 0)
        broken.add("cursorX %d; ", game.cursorX);
    if (game.cursorY < CURSOR_MIN_Y || game.cursorY > CURSOR_MAX_Y)
        broken.add("cursorY %d; ", game.cursorY);
    return broken.text();
}
