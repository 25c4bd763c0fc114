// The main window: the board area on the page, and one small handler per menu command handing
// on to match control or to the dialogs.
#include "match/exit_question.h"
#include "match/new_game.h"
#include "view/board_geometry.h"
#include "web/web_program.h"

namespace {

// Releases the back buffer; the page takes the board and the menu away and says that the game
// has ended. A page cannot close its own tab.
void close_main_window() {
    release_back_buffer();
    page_end_program();
}

// Only a confirmed exit ends the program.
void on_close() {
    if (confirm_exit()) {
        close_main_window();
    }
}

}  // namespace

void create_main_window() {
    page_set_board_area(BOARD_AREA_WIDTH, BOARD_AREA_HEIGHT);
    constexpr int LINE_HALF_WIDTH = GRID_LINE_WIDTH / 2;
    page_set_board_grid(GRID_ORIGIN - LINE_HALF_WIDTH, GRID_ORIGIN - LINE_HALF_WIDTH,
                        GRID_END + LINE_HALF_WIDTH + 1, GRID_END + LINE_HALF_WIDTH + 1);
    create_board_accessible();
}

void on_game_start() {
    handle_new_game();
}

// The page's close request: a browser lets no page ask before its tab closes.
void on_game_exit() {
    on_close();
}

void on_help_about() {
    run_about_box();
}
