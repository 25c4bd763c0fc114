// The main window: the board area on the page, and one small handler per menu command handing
// on to match control (match/main_window.h).
#include "match/main_window.h"

#include "view/board_geometry.h"
#include "web/web_program.h"

void create_main_window() {
    page_set_board_area(BOARD_AREA_WIDTH, BOARD_AREA_HEIGHT);
    constexpr int LINE_HALF_WIDTH = GRID_LINE_WIDTH / 2;
    page_set_board_grid(GRID_ORIGIN - LINE_HALF_WIDTH, GRID_ORIGIN - LINE_HALF_WIDTH,
                        GRID_END + LINE_HALF_WIDTH + 1, GRID_END + LINE_HALF_WIDTH + 1);
    handle_start();
}

void on_game_start() {
    handle_new_game();
}

// The page's close request: a browser lets no page ask before its tab closes.
void on_game_exit() {
    handle_close_request();
}

void on_help_about() {
    handle_help_about();
}

// The page takes the board and the menu away and says that the game has ended; a page cannot
// close its own tab. The page has no event for the window's end: it follows at once.
void close_main_window() {
    page_end_program();
    handle_main_window_gone();
}
