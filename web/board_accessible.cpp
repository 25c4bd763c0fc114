// The board for assistive technology: the page's grid of 8 x 8 cells, each named by its
// column, row and content ("4列3行 黒"), the cursor's cell holding the keyboard focus while the
// board has it, and one announcement per move ("黒が4列3行に置きました") through the page's
// live region, as match control tells them.
#include "match/main_window.h"
#include "rules/board.h"
#include "view/board_geometry.h"
#include "web/web_program.h"

void create_board_accessible() {
    for (int row = FIRST_LINE; row <= LAST_LINE; ++row) {
        for (int column = FIRST_LINE; column <= LAST_LINE; ++column) {
            const int index = table_index(column, row);
            page_place_square(index, column, row, disc_box_origin(column), disc_box_origin(row),
                              DISC_DIAMETER, DISC_DIAMETER);
            page_name_square(index, board_cell_name(index));
        }
    }
}

void name_board_cell(int index, const char* name) {
    page_name_square(index, name);
}

void announce(const char* sentence) {
    page_announce(sentence);
}

// The cursor's cell is always the one the keyboard reaches the board on.
void focus_board_cell(int index, bool has_focus) {
    page_focus_square(index, has_focus ? 1 : 0);
}

// The page takes the grid away with the board.
void release_board_accessible() {}
