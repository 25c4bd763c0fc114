// The platform primitives: everything match control asks of a front end, in one table with
// the same names and signatures on every platform. A front end is a folder that fills in
// these functions with its toolkit's calls, each in the file named beside its group, and
// forwards its toolkit's events to the handlers of match/main_window.h; match control owns
// every order of steps (match/main_window.h lists them). The tests link a recording double.
//
// Texts are UTF-8. Each primitive does one platform thing and decides nothing about the game.
#pragma once

#include "match/new_game.h"
#include "view/board_picture.h"

// ---- main.cpp: the program's entry ----

// The steps of the start that can fail, and what the player is told (start_failure_text).
enum StartStep : int {
    START_DISPLAY,       // no display to show a window on
    START_WINDOW_CLASS,  // the main window's class cannot be registered
    START_MAIN_WINDOW,   // the main window cannot be made
    START_BACK_BUFFER,   // the board's picture cannot be made
};
// Tells the player, in the platform's way, that the program cannot start because of step: a
// message box, a line on standard error, the page's sentence. The entry then ends the program
// with a non-zero exit code where the platform has one.
void report_start_failure(StartStep step);

// ---- main_window.cpp: the main window ----

// Closes the main window for good. Its end comes back, at once, as handle_main_window_gone.
void close_main_window();

// ---- board_view.cpp: the back buffer, the picture of the board ----

// Makes the back buffer for the board area at the board's scale now (device pixels per board
// pixel: the screen's, or the canvas's); false, with nothing left behind, when it cannot be made.
bool create_back_buffer();
// The scale the back buffer was made at; the shapes painted into it are described at it.
double back_buffer_scale();
// Paints shapes (view/board_picture.h, in device pixels) into the back buffer, in order.
void paint_shapes(const Shape* shapes, int count);
// Has the window show the back buffer anew, the cursor on top where the platform shows it.
void show_board();
// The cursor (match/board_cursor.h) moved, appeared, or its cue may have changed: the window
// shows it where it is now and no longer where it was.
void show_cursor();
void release_back_buffer();

// ---- board_accessible.cpp: the board for screen readers ----

// A table of 64 cells, row by row from the top left (view/board_text.h: table_index); each
// cell named by board_cell_name (match/main_window.h), the board named BOARD_NAME.
void create_board_accessible();
// The cell's name changed to name: clients are told.
void name_board_cell(int index, const char* name);
// Tells a screen reader text once, politely, as a live region does: a move's sentence, or the
// words for what a sighted player sees happen (view/board_text.h). A box that opens before the
// toolkit's next turn of its loop (the notice a move brings) says the text with its own.
void announce(const char* text);
// The cursor's cell is index; it holds the keyboard focus while has_focus.
void focus_board_cell(int index, bool has_focus);
void release_board_accessible();

// ---- window_services.cpp: messages, the question, the computer's timer ----

// Shows a game message and returns when the player has closed it: modal over the main window,
// one OK button, no icon. The computer's timer keeps ticking while the message is open, and its
// ticks are handled inside this call.
void show_game_message(const char* text, const char* title);
// Asks a question and returns true for yes, false for no: modal over the main window, a yes
// and a no button, no icon. Only the buttons answer; Escape and the close box do nothing. The
// computer's timer keeps ticking while the question is open, as for a game message.
bool ask_yes_no(const char* text, const char* title);
// Starts the computer's timer: handle_computer_tick runs every COMPUTER_DELAY_MS. Starting it
// while it runs restarts the wait, so the next tick comes a full delay after the latest start.
void start_computer_timer();
void stop_computer_timer();

// ---- settings_dialog.cpp, about_box.cpp: the dialogs ----

// Runs the settings dialog modally, opening with its defaults, and returns when it is closed:
// true for OK, with the buttons the player checked in buttons; false for Cancel, Escape and the
// close box. The computer's timer keeps ticking meanwhile.
bool run_settings_dialog(SettingsButtons* buttons);
// Runs the About box modally; only its OK button closes it.
void run_about_box();
