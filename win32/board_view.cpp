// The board picture on Win32: the shapes of the portable description painted with GDI into an
// off-screen back buffer (the frame once, the discs after every change), which is copied to
// the main window when it is painted; and the keys that act on the board.
#include "match/board_cursor.h"
#include "rules/board.h"
#include "view/board_picture.h"
#include "win32/win32_program.h"

namespace {

// The memory device context holding the board picture and its desktop-sized bitmap; they
// live from the main window's creation to the confirmed close.
HDC back_buffer = nullptr;
HBITMAP back_buffer_bitmap = nullptr;

constexpr int THIN_PEN_WIDTH = 1;

// The portable colours are 0xRRGGBB; a COLORREF holds them the other way round.
COLORREF to_colorref(uint32_t rgb) {
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Pens and brushes created here are deleted before returning.
void fill_ground(HDC dc, int width, int height, uint32_t colour) {
    HBRUSH brush = CreateSolidBrush(to_colorref(colour));
    HGDIOBJ previous_brush = SelectObject(dc, brush);
    PatBlt(dc, 0, 0, width, height, PATCOPY);
    SelectObject(dc, previous_brush);
    DeleteObject(brush);
}

void draw_line(HDC dc, const Shape& line) {
    HPEN pen = CreatePen(PS_SOLID, GRID_LINE_WIDTH, to_colorref(line.fill));
    HGDIOBJ previous_pen = SelectObject(dc, pen);
    MoveToEx(dc, line.left, line.top, nullptr);
    LineTo(dc, line.right, line.bottom);
    SelectObject(dc, previous_pen);
    DeleteObject(pen);
}

void draw_disc(HDC dc, const Shape& disc) {
    HPEN pen = CreatePen(PS_SOLID, THIN_PEN_WIDTH, to_colorref(disc.outline));
    HBRUSH brush = CreateSolidBrush(to_colorref(disc.fill));
    HGDIOBJ previous_pen = SelectObject(dc, pen);
    HGDIOBJ previous_brush = SelectObject(dc, brush);
    Ellipse(dc, disc.left, disc.top, disc.right, disc.bottom);
    SelectObject(dc, previous_pen);
    SelectObject(dc, previous_brush);
    DeleteObject(pen);
    DeleteObject(brush);
}

void paint_shapes(HDC dc, int width, int height, const Shape* shapes, int count) {
    for (int i = 0; i < count; ++i) {
        switch (shapes[i].kind) {
            case SHAPE_GROUND:
                fill_ground(dc, width, height, shapes[i].fill);
                break;
            case SHAPE_LINE:
                draw_line(dc, shapes[i]);
                break;
            case SHAPE_DISC:
                draw_disc(dc, shapes[i]);
                break;
        }
    }
}

// The keys that act on the board, as the keyboard sends them.
struct BoardKey {
    WPARAM virtual_key;
    CursorKey cursor_key;
};
// clang-format off
const BoardKey BOARD_KEYS[] = {
    // virtual key  cursor key
    {VK_LEFT,       CURSOR_LEFT},
    {VK_RIGHT,      CURSOR_RIGHT},
    {VK_UP,         CURSOR_UP},
    {VK_DOWN,       CURSOR_DOWN},
    {VK_SPACE,      CURSOR_PLAY},
    {VK_RETURN,     CURSOR_PLAY},
};
// clang-format on

}  // namespace

bool create_back_buffer() {
    // As large as the desktop, so that it covers any client area the window can get.
    RECT desktop;
    GetWindowRect(GetDesktopWindow(), &desktop);

    HDC window_dc = GetDC(main_window);
    back_buffer = CreateCompatibleDC(window_dc);
    back_buffer_bitmap = start_step_made_to_fail(START_BACK_BUFFER)
                             ? nullptr
                             : CreateCompatibleBitmap(window_dc, desktop.right, desktop.bottom);
    ReleaseDC(main_window, window_dc);
    if (back_buffer == nullptr || back_buffer_bitmap == nullptr) {
        release_back_buffer();
        return false;
    }
    SelectObject(back_buffer, back_buffer_bitmap);

    Shape frame[FRAME_SHAPE_COUNT];
    const int count = describe_board_frame(frame);
    paint_shapes(back_buffer, desktop.right, desktop.bottom, frame, count);
    return true;
}

void draw_discs() {
    Shape discs[PLAYABLE_SQUARES];
    const int count = describe_discs(board, discs);
    // Discs never fill the ground, so the surface's size does not matter here.
    paint_shapes(back_buffer, 0, 0, discs, count);
}

void paint_from_back_buffer(HWND window, const RECT* focus_cue) {
    PAINTSTRUCT paint;
    HDC window_dc = BeginPaint(window, &paint);
    const RECT& area = paint.rcPaint;
    BitBlt(window_dc, area.left, area.top, area.right - area.left, area.bottom - area.top,
           back_buffer, area.left, area.top, SRCCOPY);
    // The focus rectangle inverts what lies under it, so it goes over freshly copied pixels
    // only: the paint is clipped to the area just copied.
    if (focus_cue) {
        DrawFocusRect(window_dc, focus_cue);
    }
    EndPaint(window, &paint);
}

void release_back_buffer() {
    DeleteDC(back_buffer);
    DeleteObject(back_buffer_bitmap);
    back_buffer = nullptr;
    back_buffer_bitmap = nullptr;
}

bool find_board_key(WPARAM virtual_key, CursorKey* cursor_key) {
    for (const BoardKey& key : BOARD_KEYS) {
        if (key.virtual_key == virtual_key) {
            *cursor_key = key.cursor_key;
            return true;
        }
    }
    return false;
}
