// The board view on Win32: the portable picture's shapes filled with GDI into an off-screen
// back buffer, which is copied to the main window when it is painted, with the system's focus
// rectangle around the cursor's square; and the board's mouse and keys. Everything is drawn
// at the main window's density, in device pixels: at 96 DPI the board's own pixels, at any
// other the same geometry scaled (view/board_scale.h), so that the board stays sharp.
#include "match/board_cursor.h"
#include "match/main_window.h"
#include "match/turn_controller.h"
#include "view/board_picture.h"
#include "view/board_scale.h"
#include "win32/win32_program.h"

namespace {

// The memory device context holding the board picture and its bitmap, as large as the board
// area at the scale it was made at; they live from the main window's creation to its
// destruction, and are made anew when the window's density changes.
HDC back_buffer = nullptr;
HBITMAP back_buffer_bitmap = nullptr;
SIZE back_buffer_size = {0, 0};
double scale = 1.0;
constexpr int THIN_PEN_WIDTH = 1;
// Where the cursor's focus rectangle was last shown.
RECT shown_cursor = {};

// The portable colours are 0xRRGGBB; a COLORREF holds them the other way round.
COLORREF to_colorref(uint32_t rgb) {
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Brushes and pens created here are deleted before returning.
void fill_rectangle(HDC dc, const RECT& area, uint32_t colour) {
    HBRUSH brush = CreateSolidBrush(to_colorref(colour));
    FillRect(dc, &area, brush);
    DeleteObject(brush);
}

void fill_disc(HDC dc, const Shape& disc) {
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

// The system's focus cue for the cursor: once the keyboard has been used on the board, while
// the window has the focus and the system's UI state does not hide focus rectangles.
bool cursor_visible(HWND window) {
    return cursor_shown && GetFocus() == window &&
           (SendMessageW(window, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) == 0;
}

RECT cursor_rect() {
    const DeviceBox box = cursor_box_at(cursor_column, cursor_row, scale);
    return {box.left, box.top, box.right, box.bottom};
}

// The system's focus rectangle is one pixel wide; on a denser screen it is drawn as many times
// inside itself as the gap around the disc is wide.
void draw_cursor(HDC dc, RECT ring) {
    for (int k = 0; k < cursor_line_width_at(scale); ++k) {
        DrawFocusRect(dc, &ring);
        InflateRect(&ring, -1, -1);
    }
}

// Beyond the back buffer the window shows the ground, as far as it is enlarged.
void fill_beyond_back_buffer(HDC dc, const RECT& area) {
    if (area.right > back_buffer_size.cx) {
        const LONG left = area.left > back_buffer_size.cx ? area.left : back_buffer_size.cx;
        fill_rectangle(dc, {left, area.top, area.right, area.bottom}, BOARD_GREEN);
    }
    if (area.bottom > back_buffer_size.cy && area.left < back_buffer_size.cx) {
        const LONG top = area.top > back_buffer_size.cy ? area.top : back_buffer_size.cy;
        const LONG right = area.right < back_buffer_size.cx ? area.right : back_buffer_size.cx;
        fill_rectangle(dc, {area.left, top, right, area.bottom}, BOARD_GREEN);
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

bool find_board_key(WPARAM virtual_key, CursorKey* cursor_key) {
    for (const BoardKey& key : BOARD_KEYS) {
        if (key.virtual_key == virtual_key) {
            *cursor_key = key.cursor_key;
            return true;
        }
    }
    return false;
}

}  // namespace

bool create_back_buffer() {
    const double new_scale = scale_at_dpi(main_window_dpi());
    const DeviceBox area = board_area_at(new_scale);
    HDC window_dc = GetDC(main_window);
    back_buffer = CreateCompatibleDC(window_dc);
    back_buffer_bitmap = start_step_made_to_fail(START_BACK_BUFFER)
                             ? nullptr
                             : CreateCompatibleBitmap(window_dc, area.right, area.bottom);
    ReleaseDC(main_window, window_dc);
    if (back_buffer == nullptr || back_buffer_bitmap == nullptr) {
        release_back_buffer();
        return false;
    }
    SelectObject(back_buffer, back_buffer_bitmap);
    back_buffer_size = {area.right, area.bottom};
    scale = new_scale;
    return true;
}

double back_buffer_scale() {
    return scale;
}

void paint_shapes(const Shape* shapes, int count) {
    for (int i = 0; i < count; ++i) {
        const Shape& shape = shapes[i];
        switch (shape.kind) {
            case SHAPE_GROUND:
                fill_rectangle(back_buffer, {0, 0, back_buffer_size.cx, back_buffer_size.cy},
                               shape.fill);
                break;
            case SHAPE_RECTANGLE:
                fill_rectangle(back_buffer, {shape.left, shape.top, shape.right, shape.bottom},
                               shape.fill);
                break;
            case SHAPE_DISC:
                fill_disc(back_buffer, shape);
                break;
        }
    }
}

void show_board() {
    InvalidateRect(main_window, nullptr, FALSE);
}

void show_cursor() {
    InvalidateRect(main_window, &shown_cursor, FALSE);
    shown_cursor = cursor_rect();
    InvalidateRect(main_window, &shown_cursor, FALSE);
}

void release_back_buffer() {
    DeleteDC(back_buffer);
    DeleteObject(back_buffer_bitmap);
    back_buffer = nullptr;
    back_buffer_bitmap = nullptr;
    back_buffer_size = {0, 0};
}

void on_board_paint(HWND window) {
    PAINTSTRUCT paint;
    HDC window_dc = BeginPaint(window, &paint);
    const RECT& area = paint.rcPaint;
    const LONG right = area.right < back_buffer_size.cx ? area.right : back_buffer_size.cx;
    const LONG bottom = area.bottom < back_buffer_size.cy ? area.bottom : back_buffer_size.cy;
    if (right > area.left && bottom > area.top) {
        BitBlt(window_dc, area.left, area.top, right - area.left, bottom - area.top, back_buffer,
               area.left, area.top, SRCCOPY);
    }
    fill_beyond_back_buffer(window_dc, area);
    // The focus rectangle inverts what lies under it, so it goes over freshly copied pixels
    // only: the paint is clipped to the area just copied.
    if (cursor_visible(window)) {
        shown_cursor = cursor_rect();
        draw_cursor(window_dc, shown_cursor);
    }
    EndPaint(window, &paint);
}

// The position is client coordinates in device pixels: x in the low 16 bits, y in the high 16
// bits. The square under it is the one drawn there.
void on_board_press(LPARAM position) {
    handle_click(static_cast<unsigned>(board_pixel(LOWORD(position), scale)),
                 static_cast<unsigned>(board_pixel(HIWORD(position), scale)));
}

// The arrows move the cursor, Space and Enter play its square; other keys are not the
// board's. Using the keyboard shows focus cues from then on, as the dialog manager does.
bool on_board_key(HWND window, WPARAM virtual_key) {
    CursorKey key = CURSOR_PLAY;
    if (!find_board_key(virtual_key, &key)) {
        return false;
    }
    SendMessageW(window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    handle_board_key(key);
    return true;
}

void on_board_cues_change(HWND window, WPARAM wparam, LPARAM lparam) {
    DefWindowProcW(window, WM_UPDATEUISTATE, wparam, lparam);
    if (cursor_shown) {
        show_cursor();
    }
}
