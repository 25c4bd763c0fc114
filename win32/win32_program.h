// What the pieces of the Windows program share beyond the platform primitives
// (match/platform.h): the instance, the main window, and what each piece offers the window
// procedure.
#pragma once

#include <windows.h>

#include "match/platform.h"

// The main window's class name, by which other programs (a screen reader, the test tools)
// find the game's window.
constexpr wchar_t MAIN_WINDOW_CLASS[] = L"game1";

// The program's module, for loading its resources.
extern HINSTANCE program_instance;
// The main window; every game message box and dialog is owned by it.
extern HWND main_window;

// main_window.cpp: registers the window class, creates the main window (its create message
// starts the game's part, handle_start) and shows it. False when a step failed; the player has
// been told.
bool create_main_window(int show_command);
// The density the main window is drawn at, in dots per inch: 96 is 100 %.
int main_window_dpi();

// board_view.cpp: the board's messages, from the main window's procedure.
// WM_PAINT: copies the back buffer, with the system's focus rectangle around the cursor's
// square when it shows.
void on_board_paint(HWND window);
// WM_LBUTTONDOWN, at the client point in lparam.
void on_board_press(LPARAM position);
// WM_KEYDOWN: true when the key was the board's; the others go to the default procedure.
bool on_board_key(HWND window, WPARAM virtual_key);
// WM_UPDATEUISTATE: the focus rectangles may have been shown or hidden.
void on_board_cues_change(HWND window, WPARAM wparam, LPARAM lparam);

// board_accessible.cpp: the board for screen readers through Active Accessibility: the main
// window's client object is a table of 64 cells, and a live region tells each move. Its object
// id is a custom one, as WM_GETOBJECT allows; its name is the last move's sentence, and
// EVENT_OBJECT_LIVEREGIONCHANGED says it changed.
constexpr LONG ANNOUNCEMENT_OBJECT_ID = 1;
// WM_GETOBJECT: true with the result when the request is for the table or the live region (the
// first such request starts COM for the window's thread); false for any other object, which the
// default procedure answers.
bool answer_board_accessible_request(WPARAM wparam, LPARAM lparam, LRESULT* result);
// After the message loop has ended: COM, if a client started it, is shut down; shutting it
// down dispatches the requests still queued, which the disconnected objects refuse. Until then
// COM stays up after the window has gone (release_board_accessible disconnects the objects):
// a client's request may still be queued for this thread, and COM answers it only while it is.
void shut_down_com();

// main.cpp: the build that tests the failures to start (SORAKUSU_START_FAILURE_TESTS) makes the
// step named by the environment variable SORAKUSU_FAIL_START fail; the game itself never does.
#ifdef SORAKUSU_START_FAILURE_TESTS
bool start_step_made_to_fail(StartStep step);
#else
inline bool start_step_made_to_fail(StartStep) {
    return false;
}
#endif
