/*
 * Keeps the board picture in an off-screen bitmap, so that painting the window is a plain copy.
 * create_back_buffer hands its device context and bitmap to the caller, who must store them in the
 * two globals before the first paint, since painting and release work on those. The drawing
 * functions use the dc they are given, and draw_discs reads the cells of the global board. What
 * they draw in the back buffer reaches the screen only through a later paint.
 */
#include "ui/board_view.h"

#include "rules/board.h"
#include "ui/board_geometry.h"

HDC back_buffer = nullptr;
HBITMAP back_buffer_bitmap = nullptr;

namespace {
constexpr int THIN_PEN_WIDTH = 1;
}

HDC create_back_buffer(HWND window, HBITMAP* bitmap) {
    // As large as the desktop, so that it covers any client area the window can get.
    RECT desktop;
    // The desktop's rectangle starts at 0, 0, so right and bottom serve as width and height.
    GetWindowRect(GetDesktopWindow(), &desktop);

    HDC window_dc = GetDC(window);
    // A new memory context holds a one-pixel monochrome bitmap, so the real bitmap is made to
    // match window_dc; matching memory_dc would give a picture without colour.
    HDC memory_dc = CreateCompatibleDC(window_dc);
    *bitmap = CreateCompatibleBitmap(window_dc, desktop.right, desktop.bottom);
    // The bitmap stays selected for the life of the context, which is why release_back_buffer
    // deletes the context first.
    SelectObject(memory_dc, *bitmap);

    HBRUSH green = CreateSolidBrush(BOARD_GREEN);
    HGDIOBJ previous_brush = SelectObject(memory_dc, green);
    PatBlt(memory_dc, 0, 0, desktop.right, desktop.bottom, PATCOPY);
    SelectObject(memory_dc, previous_brush);
    DeleteObject(green);

    ReleaseDC(window, window_dc);
    return memory_dc;
}

// Rows and columns use the same line positions, so the grid is square.
void draw_grid(HDC dc) {
    HPEN pen = CreatePen(PS_SOLID, GRID_LINE_WIDTH, GRID_BLACK);
    HGDIOBJ previous_pen = SelectObject(dc, pen);
    for (int k = 0; k < GRID_LINE_COUNT; ++k) {
        int y = grid_line_position(k);
        MoveToEx(dc, GRID_ORIGIN, y, nullptr);
        LineTo(dc, GRID_END, y);
    }
    for (int k = 0; k < GRID_LINE_COUNT; ++k) {
        int x = grid_line_position(k);
        MoveToEx(dc, x, GRID_ORIGIN, nullptr);
        LineTo(dc, x, GRID_END);
    }
    // GDI objects must not be deleted while selected, so the old pen goes back first.
    SelectObject(dc, previous_pen);
    DeleteObject(pen);
}

// The point is the upper left corner of the disc's bounding box, not its centre. An unknown style
// draws nothing.
void draw_disc(HDC dc, int style, POINT point) {
    // Objects created here are deleted before returning; stock objects are only selected.
    HPEN created_pen = nullptr;
    HBRUSH created_brush = nullptr;
    HGDIOBJ pen;
    HGDIOBJ brush;
    switch (style) {
        case DISC_WHITE:
            created_pen = CreatePen(PS_SOLID, THIN_PEN_WIDTH, DISC_WHITE_COLOUR);
            pen = created_pen;
            brush = GetStockObject(WHITE_BRUSH);
            break;
        // Outline and fill are both green, so this wipes out a disc drawn earlier at the same
        // point.
        case DISC_BLANK:
            created_pen = CreatePen(PS_SOLID, THIN_PEN_WIDTH, BOARD_GREEN);
            created_brush = CreateSolidBrush(BOARD_GREEN);
            pen = created_pen;
            brush = created_brush;
            break;
        case DISC_BLACK:
            pen = GetStockObject(BLACK_PEN);
            brush = GetStockObject(BLACK_BRUSH);
            break;
        default:
            return;
    }
    HGDIOBJ previous_pen = SelectObject(dc, pen);
    HGDIOBJ previous_brush = SelectObject(dc, brush);
    Ellipse(dc, point.x, point.y, point.x + DISC_DIAMETER, point.y + DISC_DIAMETER);
    SelectObject(dc, previous_pen);
    SelectObject(dc, previous_brush);
    if (created_pen != nullptr) {
        DeleteObject(created_pen);
    }
    if (created_brush != nullptr) {
        DeleteObject(created_brush);
    }
}

// Every empty square is drawn too, so a changed board can be drawn over the old picture without
// clearing it. A cell with any other value keeps what was there.
void draw_discs(HDC dc) {
    for (int column = FIRST_LINE; column <= LAST_LINE; ++column) {
        for (int row = FIRST_LINE; row <= LAST_LINE; ++row) {
            POINT point = {disc_box_origin(column), disc_box_origin(row)};
            switch (board[square_index(column, row)]) {
                case WHITE:
                    draw_disc(dc, DISC_WHITE, point);
                    break;
                case BLACK:
                    draw_disc(dc, DISC_BLACK, point);
                    break;
                case EMPTY:
                    draw_disc(dc, DISC_BLANK, point);
                    break;
                default:  // a legal-move mark is not shown
                    break;
            }
        }
    }
}

void paint_from_back_buffer(HWND window) {
    PAINTSTRUCT paint;
    // BeginPaint also marks the invalid area as painted; without it Windows would keep sending
    // paint messages.
    HDC window_dc = BeginPaint(window, &paint);
    const RECT& area = paint.rcPaint;
    // Buffer and client area share one origin, so the same corner serves both: an area from (40,
    // 60) to (100, 90) copies 60 x 30 pixels from (40, 60).
    BitBlt(window_dc, area.left, area.top, area.right - area.left, area.bottom - area.top,
           back_buffer, area.left, area.top, SRCCOPY);
    EndPaint(window, &paint);
}

// A bitmap cannot be deleted while a context holds it, so the order matters. No painting may
// follow until a new buffer is stored.
void release_back_buffer() {
    DeleteDC(back_buffer);
    DeleteObject(back_buffer_bitmap);
    back_buffer = nullptr;
    back_buffer_bitmap = nullptr;
}
