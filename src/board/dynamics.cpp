// The well in motion: gravity, chains, explosions ending, the rising stack.
#include <cstdlib>

#include "core/game.h"

void Game::settleBoard() {
    int moves = gravityPass();
    // Chains are looked for only once everything has landed, and not while a
    // combo is being announced. The well keeps its last contents after a game,
    // so outside play there is nothing to match.
    if (moves == 0 && !comboShown() && mode == MODE_PLAY) chainCheck();
}

int Game::gravityPass() {
    int moves = 0;
    for (int column = BOARD_COLUMNS - 1; column >= 0; --column) {
        for (int row = BOARD_ROWS - 1; row >= 1; --row) {
            Cell& below = board[column][row];
            Cell& above = board[column][row - 1];
            if (below.colour == COLOUR_EMPTY && above.colour != COLOUR_EMPTY) {
                Cell moving = above;
                above = below;
                below = moving;
                ++moves;
            }
        }
    }
    return moves;
}

void Game::chainCheck() {
    for (int column = BOARD_COLUMNS - 1; column >= 0; --column)
        for (int row = BOARD_ROWS - 1; row >= 0; --row) checkGroupAt(column, row);
}

void Game::completeExplosions() {
    for (int column = BOARD_COLUMNS - 1; column >= 0; --column) {
        for (int row = BOARD_ROWS - 1; row >= 0; --row) {
            Cell& cell = board[column][row];
            if (cell.explosionStage == STAGE_DONE && cell.marked) {
                cell = Cell{COLOUR_EMPTY, 0, 0};
                riseBlocked = 0;
            }
        }
    }
}

void Game::advanceExplosion(Cell& cell) {
    // One stage for each frame that shows the well; the paused and the
    // finished game show none, so there an explosion waits.
    if (cell.explosionStage != 0 && !frozen && !gameOver) ++cell.explosionStage;
}

void Game::riseTick() {
    if (mode == MODE_TITLE) {
        gameOver = !gameOver;  // the title prompt's blink phase
        return;
    }
    if (mode != MODE_PLAY) return;
    if (riseBlocked || frozen) return;
    if (riseOffset < RISE_STEPS) {
        ++riseOffset;
        // The cursor rides the stack, but never up to the well's top edge.
        if (cursorY - 1 > CURSOR_MIN_Y)
            --cursorY;
        else
            cursorY += CELL_SIZE - 1;
        return;
    }
    pushRows();
    for (int column = 0; column < BOARD_COLUMNS; ++column)
        board[column][BOARD_ROWS - 1] = Cell{nextRow[column].colour, 0, 0};
    for (int column = 0; column < BOARD_COLUMNS; ++column) checkGroupAt(column, BOARD_ROWS - 1);
    for (int column = 0; column < BOARD_COLUMNS; ++column)
        nextRow[column].colour = std::rand() % COLOUR_COUNT;
    riseOffset = 0;
}

void Game::pushRows() {
    bool topReached = false;
    for (int column = 0; column < BOARD_COLUMNS; ++column)
        if (board[column][1].colour != COLOUR_EMPTY) topReached = true;
    if (topReached) {
        gameOver = 1;
        frozen = 1;
        switchMusic("data/music/gameover.ogg", "game over music");
    }
    // Whole cells move, so an explosion stays with its block.
    for (int column = 0; column < BOARD_COLUMNS; ++column) {
        int firstTarget = board[column][1].colour == COLOUR_EMPTY ? 0 : 1;
        for (int row = firstTarget; row < BOARD_ROWS - 1; ++row)
            board[column][row] = board[column][row + 1];
    }
}

void Game::instantRaise() {
    for (auto& column : board)
        for (const Cell& cell : column)
            if (cell.explosionStage != 0) return;
    if (countdownFreeze) return;
    do {
        riseTick();
    } while (riseOffset != 0);
}
