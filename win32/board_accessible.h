// The board for screen readers on Win32, through Microsoft Active Accessibility: the main
// window's client object is a table of 64 cells, and each move is told through a live region
// of its own object id.
#pragma once

#include <windows.h>

// The object id (a custom one, as WM_GETOBJECT allows) of the live region that tells each
// move: its name is the last move's sentence, and EVENT_OBJECT_LIVEREGIONCHANGED says it changed.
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
// holds one gets CO_E_OBJNOTCONNECTED from then on; the annotation and COM are let go.
void release_board_accessible();
