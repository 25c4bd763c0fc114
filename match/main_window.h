// The main window's life in the game's terms: what every front end forwards its toolkit's
// events to, and the order of the platform primitives (match/platform.h) each event calls.
// A front end makes its window, then hands every event on to one of these handlers:
//
//   event                   handler                  primitives, in order
//   the window is made      handle_start             create_back_buffer, back_buffer_scale,
//                                                    paint_shapes (the frame), paint_shapes (the
//                                                    discs), create_board_accessible,
//                                                    focus_board_cell; if the back buffer
//                                                    cannot be made: report_start_failure only
//   a redraw (redraw_board) redraw_board             paint_shapes (the discs that changed, if
//                                                    any), show_board, name_board_cell for each
//                                                    cell whose name changed, announce when it
//                                                    was a move (with whose turn it is, for two
//                                                    people)
//   a click                 handle_click             the turn's (match/turn_controller.h)
//   a board key             handle_board_key         the turn's for Space and Enter; then,
//                                                    when the cursor moved or appeared,
//                                                    show_cursor, focus_board_cell; announce
//                                                    when Space or Enter played no move or an
//                                                    arrow left the cursor where it was
//   the board's focus       handle_board_focus       show_cursor (once the cursor shows),
//                                                    focus_board_cell
//   a new scale or size     handle_rescale           release_back_buffer, create_back_buffer,
//                                                    back_buffer_scale, paint_shapes (the
//                                                    frame), paint_shapes (the discs),
//                                                    show_board
//   ゲーム → 開始           handle_new_game          run_settings_dialog; on OK the new
//                                                    position is the one later moves are told
//                                                    from; a redraw; on OK announce who plays
//                                                    which colour; the turn's first step
//   the computer's tick     handle_computer_tick     its move: a redraw, notices, the timer
//   ヘルプ → バージョン情報 handle_help_about        run_about_box
//   a close request         handle_close_request     ask_yes_no; on yes close_main_window
//   the window has gone     handle_main_window_gone  stop_computer_timer, release_back_buffer,
//                                                    release_board_accessible
//
// After the window has gone nothing more is drawn or told: a dialog that was open then may
// still return into the game.
#pragma once

#include "match/board_cursor.h"
#include "match/platform.h"
#include "view/board_text.h"

// Whether the board has the keyboard focus, as the last handle_board_focus said.
extern bool board_has_focus;

// The window and its platform parts exist: makes the back buffer and draws the first picture
// into it, then the board for screen readers. Returns false when the program cannot start (it
// has told the player); the front end then destroys what it made and ends with a non-zero exit
// code. The window shows the picture when it is first shown.
bool handle_start();
// The menu's ゲーム → 開始: runs the settings dialog, then sets the game going (after OK and
// Cancel alike).
void handle_new_game();
// Draws every square of board into the picture, has the window show it, renames the cells
// whose names changed and announces the move that changed the board, if it was one.
void redraw_board();
// The cursor key (a front end's key table maps its keys to these) pressed on the board.
void handle_board_key(CursorKey key);
// The board gained or lost the keyboard focus.
void handle_board_focus(bool has_focus);
// The screen's scale or the canvas's size changed: the picture is made anew at the new one.
void handle_rescale();
// The menu's ヘルプ → バージョン情報.
void handle_help_about();
// The close box, ゲーム → 終了, or the platform's own close request: only a confirmed exit closes
// the main window.
void handle_close_request();
// However the main window went (a confirmed exit, a signal, another program), what the game
// holds goes with it, in one order: the computer's timer, the back buffer, the accessible board.
void handle_main_window_gone();

// The name a screen reader reads for the cell at table index, as last told (describe_square).
const char* board_cell_name(int index);
// The text that tells the player the program cannot start because of step.
const char* start_failure_text(StartStep step);
