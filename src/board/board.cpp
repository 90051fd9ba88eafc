// The well: dealing, group matching, explosions and the swap.
#include <cstdlib>

#include "core/game.h"
#include "platform/platform.h"

namespace {

// Takes the marks off the resting cells of `colour` joined to (x, y), not
// counting (x, y) itself.
void unmarkAround(Cell (&board)[BOARD_COLUMNS][BOARD_ROWS], int x, int y, int32_t colour) {
    auto visit = [&](int nx, int ny) {
        Cell& next = board[nx][ny];
        if (next.colour != colour || !next.marked || next.explosionStage != 0) return;
        next.marked = 0;
        unmarkAround(board, nx, ny, colour);
    };
    if (x > 0) visit(x - 1, y);
    if (x < BOARD_COLUMNS - 1) visit(x + 1, y);
    if (y < BOARD_ROWS - 1) visit(x, y + 1);
    if (y > 0) visit(x, y - 1);
}

}  // namespace

void Game::clearGrid() {
    for (auto& column : board)
        for (Cell& cell : column) cell = Cell{COLOUR_EMPTY, 0, 0};
}

void Game::newBoard() {
    clearGrid();
    std::srand(static_cast<unsigned>(platformCalendarSeconds()));
    int lowestFilledRow = BOARD_ROWS - 3 - difficulty;
    for (int column = BOARD_COLUMNS - 1; column >= 0; --column) {
        for (int row = BOARD_ROWS - 1; row >= lowestFilledRow; --row)
            board[column][row].colour = std::rand() % COLOUR_COUNT;
        nextRow[column].colour = std::rand() % COLOUR_COUNT;
    }
    cursorX = CURSOR_START_X;
    cursorY = CURSOR_START_Y;
    clearedGroups = 0;
    combo = 0;
    riseOffset = 0;
    score = 0;
    speed = 1;
    gameOver = 0;
    riseBlocked = 1;
    countdownFreeze = 1;
    frozen = 0;
}

int Game::floodCount(int x, int y) {
    if (gameOver) return 1;
    Cell& start = board[x][y];
    start.marked = 1;
    int count = 1;
    auto visit = [&](int nx, int ny) {
        const Cell& next = board[nx][ny];
        if (next.colour == start.colour && !next.marked) count += floodCount(nx, ny);
    };
    if (x > 0) visit(x - 1, y);
    if (x < BOARD_COLUMNS - 1) visit(x + 1, y);
    if (y < BOARD_ROWS - 1) visit(x, y + 1);
    if (y > 0) visit(x, y - 1);
    return count;
}

void Game::clearMarks() {
    for (auto& column : board)
        for (Cell& cell : column)
            if (cell.explosionStage == 0) cell.marked = 0;
}

void Game::explodeMarked() {
    bool countdown = countdownRunning();
    for (int column = BOARD_COLUMNS - 1; column >= 0; --column) {
        for (int row = BOARD_ROWS - 1; row >= 0; --row) {
            Cell& cell = board[column][row];
            if (!cell.marked || cell.colour == COLOUR_EMPTY || cell.explosionStage != 0) continue;
            if (countdown) {
                // Groups dealt by chance vanish before the player can score them.
                cell.colour = COLOUR_EMPTY;
                cell.marked = 0;
            } else {
                playEffect(popSound);
                riseBlocked = 1;
                score += BLOCK_POINTS;
                cell.explosionStage = 1;
            }
        }
    }
    clearMarks();
}

void Game::registerGroup(int count) {
    ++clearedGroups;
    if (clearedGroups % GROUPS_PER_SPEEDUP == 0 && speed != SPEED_MAX) ++speed;
    if (count >= COMBO_MIN) {
        combo = 1;
        startAnimation(SHEET_COMBO_TIMER, 1, 0, 1, comboEnd);
    }
}

void Game::checkGroupAt(int x, int y) {
    // Only exploding cells stay marked between looks. So a look from an
    // empty cell changes nothing, and a look that finds no group need only
    // unmark what it marked; both spare the chain check, which looks at
    // every cell of every frame, a pass over the whole well.
    if (board[x][y].colour == COLOUR_EMPTY) return;
    int count = floodCount(x, y);
    if (count >= GROUP_MIN) {
        registerGroup(count);
        explodeMarked();
    } else {
        Cell& start = board[x][y];
        if (start.explosionStage == 0) start.marked = 0;
        unmarkAround(board, x, y, start.colour);
    }
}

void Game::cursorCell(int* column, int* row) const {
    *column = (cursorX - WELL_X) / CELL_SIZE;
    *row = (cursorY + riseOffset - WELL_Y) / CELL_SIZE;
}

bool Game::swapAtCursor() {
    combo = 0;
    int column, row;
    cursorCell(&column, &row);
    // Between the last rise step and the push the cursor sits over the
    // waiting row, which is not part of the well yet.
    if (row < 0 || row >= BOARD_ROWS || column < 0 || column + 1 >= BOARD_COLUMNS) return false;
    Cell& left = board[column][row];
    Cell& right = board[column + 1][row];
    if (left.explosionStage != 0 || right.explosionStage != 0 || countdownFreeze) return false;
    int32_t colour = left.colour;
    left.colour = right.colour;
    right.colour = colour;
    if (!(left.colour == COLOUR_EMPTY && right.colour == COLOUR_EMPTY)) playEffect(swapSound);
    checkGroupAt(column, row);
    checkGroupAt(column + 1, row);
    return true;
}
