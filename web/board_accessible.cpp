// The board for assistive technology: the page's grid of 8 x 8 cells, each named by its
// column, row and content ("4列3行 黒"), the cursor's cell holding the keyboard focus while the
// board has it, and one announcement per move ("黒が4列3行に置きました") through the page's
// live region. Names follow every redraw.

#include "match/board_cursor.h"
#include "rules/board.h"
#include "view/board_geometry.h"
#include "view/board_text.h"
#include "web/web_program.h"

namespace {

// The position last told: a redraw that differs from it by one move announces that move, and
// only the cells whose content changed since are named anew.
Board told_position;

void name_square(int column, int row) {
    char name[SQUARE_TEXT_CAPACITY];
    describe_square(board, column, row, name);
    page_name_square(table_index(column, row), name);
}

// A mark reads as empty, so only a disc that came or went changes a name.
int content_of(const Board b, int index) {
    return b[index] == MARK ? EMPTY : b[index];
}

// Names the cells whose content differs from the told position.
void rename_changed_squares() {
    for (int row = FIRST_LINE; row <= LAST_LINE; ++row) {
        for (int column = FIRST_LINE; column <= LAST_LINE; ++column) {
            const int index = square_index(column, row);
            if (content_of(board, index) != content_of(told_position, index)) {
                name_square(column, row);
            }
        }
    }
}

}  // namespace

void create_board_accessible() {
    for (int row = FIRST_LINE; row <= LAST_LINE; ++row) {
        for (int column = FIRST_LINE; column <= LAST_LINE; ++column) {
            page_place_square(table_index(column, row), column, row, disc_box_origin(column),
                              disc_box_origin(row), DISC_DIAMETER, DISC_DIAMETER);
            name_square(column, row);
        }
    }
    copy_board_cells(board, told_position);
    move_board_accessible_focus(false);
}

void update_board_accessible() {
    rename_changed_squares();
    char text[MOVE_TEXT_CAPACITY];
    if (tell_move(told_position, board, text)) {
        page_announce(text);
    }
}

void restart_board_accessible() {
    rename_changed_squares();
    copy_board_cells(board, told_position);
}

void move_board_accessible_focus(bool board_has_focus) {
    page_focus_square(table_index(cursor_column, cursor_row), board_has_focus ? 1 : 0);
}
