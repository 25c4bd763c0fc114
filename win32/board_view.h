// The board picture on Win32: the shapes of the portable description painted with GDI into an
// off-screen back buffer, which is copied to the main window when it is painted.
#pragma once

#include <windows.h>

// The memory device context holding the board picture and its desktop-sized bitmap; they
// live from the main window's creation to the confirmed close.
extern HDC back_buffer;
extern HBITMAP back_buffer_bitmap;

// Creates the back buffer for the window and draws the ground and the grid into it; null,
// with nothing left behind, when the system cannot make it.
HDC create_back_buffer(HWND window, HBITMAP* bitmap);
// Draws every square of board: discs, and blank circles on empty squares.
void draw_discs(HDC dc);
// The paint message: copies the invalid rectangle from the back buffer, then, when focus_cue
// is not null, draws the system's focus rectangle there onto the window only, never into the
// back buffer.
void paint_from_back_buffer(HWND window, const RECT* focus_cue);
// Deletes the back buffer's device context, then its bitmap.
void release_back_buffer();
