/*
 * Applies one key to the cursor: an arrow changes one coordinate by one step and clamps it, while
 * the play key hands the square to handle_square, which decides whether a move is made.
 */
#include "match/board_cursor.h"

#include "match/turn_controller.h"
#include "rules/board.h"

int cursor_column = FIRST_LINE;
int cursor_row = FIRST_LINE;
bool cursor_shown = false;

namespace {

int clamp_line(int line) {
    if (line < FIRST_LINE) {
        return FIRST_LINE;
    }
    if (line > LAST_LINE) {
        return LAST_LINE;
    }
    return line;
}

}  // namespace

bool handle_cursor_key(CursorKey key) {
    const int old_column = cursor_column;
    const int old_row = cursor_row;
    const bool was_shown = cursor_shown;
    cursor_shown = true;
    switch (key) {
        case CURSOR_LEFT:
            cursor_column = clamp_line(cursor_column - 1);
            break;
        case CURSOR_RIGHT:
            cursor_column = clamp_line(cursor_column + 1);
            break;
        case CURSOR_UP:
            cursor_row = clamp_line(cursor_row - 1);
            break;
        case CURSOR_DOWN:
            cursor_row = clamp_line(cursor_row + 1);
            break;
        case CURSOR_PLAY:
            handle_square(cursor_column, cursor_row);
            break;
    }
    // Reports the cursor alone: playing with the cursor already shown gives false even when discs
    // changed, because handle_square redraws the board after a move.
    return !was_shown || cursor_column != old_column || cursor_row != old_row;
}
