// The board picture: drawn with GDI into an off-screen back buffer and copied to the main
// window when it is painted.
#pragma once

#include <windows.h>

constexpr COLORREF BOARD_GREEN = RGB(0, 128, 0);
constexpr COLORREF GRID_BLACK = RGB(0, 0, 0);
constexpr COLORREF DISC_WHITE_COLOUR = RGB(255, 255, 255);

// Styles of draw_disc.
constexpr int DISC_WHITE = 0;
constexpr int DISC_BLANK = 1;  // an empty square: a circle in the board's colour
constexpr int DISC_BLACK = 4;

// The memory device context holding the board picture and its desktop-sized bitmap; they
// live from the main window's creation to the confirmed close.
extern HDC back_buffer;
extern HBITMAP back_buffer_bitmap;

// Creates the back buffer for the window, filled with the board's green.
HDC create_back_buffer(HWND window, HBITMAP* bitmap);
void draw_grid(HDC dc);
void draw_disc(HDC dc, int style, POINT point);
// Draws every square of board: discs, and blank circles on empty squares.
void draw_discs(HDC dc);
// The paint message: copies the invalid rectangle from the back buffer.
void paint_from_back_buffer(HWND window);
// Deletes the back buffer's device context, then its bitmap.
void release_back_buffer();
