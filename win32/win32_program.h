// What the pieces of the Windows program share: the instance, the main window and its timer,
// and the functions each piece offers the others.
#pragma once

#include <windows.h>

#include "match/board_cursor.h"

// The program's module, for loading its resources.
extern HINSTANCE program_instance;
// The main window; every game message box and dialog is owned by it.
extern HWND main_window;

// The main window's timer for the computer's turn, the window's only timer.
constexpr UINT_PTR TIMER_COMPUTER = 100;

// main_window.cpp
LRESULT CALLBACK main_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// board_view.cpp: the board picture in a back buffer, and the board's keys.
// Creates the back buffer for the main window and draws the ground and the grid into it;
// false, with nothing left behind, when the system cannot make it.
bool create_back_buffer();
// Draws every square of board into the back buffer: discs, and blank circles on empty squares.
void draw_discs();
// The paint message: copies the invalid rectangle from the back buffer, then, when focus_cue
// is not null, draws the system's focus rectangle there onto the window only, never into the
// back buffer.
void paint_from_back_buffer(HWND window, const RECT* focus_cue);
// Deletes the back buffer's device context, then its bitmap.
void release_back_buffer();
// The cursor key of a key that acts on the board; false for the other keys.
bool find_board_key(WPARAM virtual_key, CursorKey* cursor_key);

// board_accessible.cpp: the board for screen readers through Active Accessibility: the main
// window's client object is a table of 64 cells, and a live region tells each move. Its object
// id is a custom one, as WM_GETOBJECT allows; its name is the last move's sentence, and
// EVENT_OBJECT_LIVEREGIONCHANGED says it changed.
constexpr LONG ANNOUNCEMENT_OBJECT_ID = 1;

// When the main window is created: the table and the live region speak for it.
void create_board_accessible(HWND window);
// WM_GETOBJECT: true with the result when the request is for the table or the live region (the
// first such request starts COM for the window's thread); false for any other object, which the
// default procedure answers.
bool answer_board_accessible_request(WPARAM wparam, LPARAM lparam, LRESULT* result);
// After every redraw: tells clients which cells were renamed and announces a move.
void update_board_accessible();
// After a new game's position is set: takes it as the starting point, announcing nothing.
void restart_board_accessible();
// After the cursor moved or the window gained or lost the keyboard focus: the cursor's cell is
// focused and selected while the window has the focus.
void move_board_accessible_focus(bool board_has_focus);
// When the window is destroyed: both objects are disconnected, so that a client that still
// holds one gets CO_E_OBJNOTCONNECTED from then on; the annotation is let go. COM stays up: a
// client's request may still be queued for this thread, and COM answers it only while it is.
void release_board_accessible();
// After the message loop has ended: COM, if a client started it, is shut down; shutting it
// down dispatches the requests still queued, which the disconnected objects refuse.
void shut_down_com();

// about_box.cpp: runs the About box modally over the main window.
void run_about_box();

// main.cpp: the steps of the start that can fail. A failure is told to the player in a
// message box and ends the program with a non-zero exit code.
enum StartStep { START_WINDOW_CLASS, START_MAIN_WINDOW, START_BACK_BUFFER };
// Tells the player that the program cannot start because of step: the first failure only,
// since a failed back buffer also fails the main window's creation.
void report_start_failure(StartStep step);
// The build that tests those failures (SORAKUSU_START_FAILURE_TESTS) makes the step named by
// the environment variable SORAKUSU_FAIL_START fail; the game itself never does.
#ifdef SORAKUSU_START_FAILURE_TESTS
bool start_step_made_to_fail(StartStep step);
#else
inline bool start_step_made_to_fail(StartStep) {
    return false;
}
#endif
