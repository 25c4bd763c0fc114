#include "match/board_cursor.h"

#include "match/turn_controller.h"
#include "rules/board.h"
#include "view/board_geometry.h"

int cursor_column = FIRST_LINE;
int cursor_row = FIRST_LINE;
bool cursor_shown = false;

namespace {

// The gap on each side between a disc box and the grid line beside it: one pixel.
constexpr int GAP = (SQUARE_PITCH - DISC_DIAMETER - GRID_LINE_WIDTH) / 2;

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
    return !was_shown || cursor_column != old_column || cursor_row != old_row;
}

CursorBox cursor_box() {
    const int left = disc_box_origin(cursor_column) - GAP;
    const int top = disc_box_origin(cursor_row) - GAP;
    return {left, top, left + DISC_DIAMETER + 2 * GAP, top + DISC_DIAMETER + 2 * GAP};
}
