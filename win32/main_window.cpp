// The main window's procedure: each message it handles goes to one small function, which
// hands it on to the board view or to match control. The About box is here as well.
#include "match/board_cursor.h"
#include "match/computer_turn.h"
#include "match/new_game.h"
#include "match/turn_controller.h"
#include "win32/board_accessible.h"
#include "win32/board_view.h"
#include "win32/resource.h"
#include "win32/win32_program.h"

HINSTANCE program_instance = nullptr;
HWND main_window = nullptr;

namespace {

// The keys that act on the board, as the keyboard sends them.
struct BoardKey {
    WPARAM virtual_key;
    int cursor_key;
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

bool find_board_key(WPARAM virtual_key, int* cursor_key) {
    for (const BoardKey& key : BOARD_KEYS) {
        if (key.virtual_key == virtual_key) {
            *cursor_key = key.cursor_key;
            return true;
        }
    }
    return false;
}

RECT cursor_rect() {
    const CursorBox box = cursor_box();
    return {box.left, box.top, box.right, box.bottom};
}

// As for any focus cue: once the keyboard has been used on the board, while the window has
// the focus and the system's UI state does not hide focus rectangles.
bool cursor_visible(HWND window) {
    return cursor_shown && GetFocus() == window &&
           (SendMessageW(window, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) == 0;
}

void invalidate_cursor(HWND window, RECT area) {
    InvalidateRect(window, &area, FALSE);
}

void on_create(HWND window) {
    main_window = window;
    back_buffer = create_back_buffer(window, &back_buffer_bitmap);
    draw_discs(back_buffer);
    create_board_accessible(window);
}

void on_paint(HWND window) {
    const RECT cursor = cursor_rect();
    paint_from_back_buffer(window, cursor_visible(window) ? &cursor : nullptr);
}

// The arrows move the cursor, Space and Enter play its square; other keys are not the
// board's. Using the keyboard shows focus cues from then on, as the dialog manager does.
bool on_key_down(HWND window, WPARAM virtual_key) {
    int key = 0;
    if (!find_board_key(virtual_key, &key)) {
        return false;
    }
    SendMessageW(window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    const RECT before = cursor_rect();
    if (handle_cursor_key(key)) {
        invalidate_cursor(window, before);
        invalidate_cursor(window, cursor_rect());
        move_board_accessible_focus(GetFocus() == window);
    }
    return true;
}

// Gaining or losing the focus, or a change of the UI state, can show or hide the cursor.
void on_cursor_cue_change(HWND window) {
    if (cursor_shown) {
        invalidate_cursor(window, cursor_rect());
    }
}

void on_focus_change(HWND window, bool gained) {
    on_cursor_cue_change(window);
    move_board_accessible_focus(gained);
}

void on_update_ui_state(HWND window, WPARAM wparam, LPARAM lparam) {
    DefWindowProcW(window, WM_UPDATEUISTATE, wparam, lparam);
    on_cursor_cue_change(window);
}

// The position is client coordinates: x in the low 16 bits, y in the high 16 bits.
void on_left_button_down(LPARAM position) {
    handle_click(LOWORD(position), HIWORD(position));
}

void on_timer() {
    handle_computer_tick();
}

void show_about_box(HWND window) {
    DialogBoxParamW(program_instance, L"IDD_OPTION", window, about_dialog_proc, 0);
}

void on_command(HWND window, WPARAM wparam) {
    switch (LOWORD(wparam)) {
        case IDM_GAME_START:
            handle_new_game();
            break;
        case IDM_GAME_EXIT:
            SendMessageW(window, WM_CLOSE, 0, 0);
            break;
        case IDM_HELP_ABOUT:
            show_about_box(window);
            break;
        default:
            break;
    }
}

// Only a confirmed exit destroys the window; the close request never reaches the default
// procedure.
void on_close(HWND window) {
    if (MessageBoxW(window, L"終了しますか？", L"終了確認", MB_YESNO) == IDYES) {
        release_back_buffer();
        DestroyWindow(window);
    }
}

void on_destroy() {
    release_board_accessible();
    PostQuitMessage(0);
}

// Screen readers ask for the board's table and its live region; the default procedure answers
// for every other object of the window.
LRESULT on_get_object(HWND window, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    if (answer_board_accessible_request(wparam, lparam, &result)) {
        return result;
    }
    return DefWindowProcW(window, WM_GETOBJECT, wparam, lparam);
}

}  // namespace

LRESULT CALLBACK main_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_CREATE:
            on_create(window);
            return 0;
        case WM_PAINT:
            on_paint(window);
            return 0;
        case WM_LBUTTONDOWN:
            on_left_button_down(lparam);
            return 0;
        case WM_KEYDOWN:
            if (on_key_down(window, wparam)) {
                return 0;
            }
            return DefWindowProcW(window, message, wparam, lparam);
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            on_focus_change(window, message == WM_SETFOCUS);
            return 0;
        case WM_UPDATEUISTATE:
            on_update_ui_state(window, wparam, lparam);
            return 0;
        case WM_TIMER:
            on_timer();
            return 0;
        case WM_COMMAND:
            on_command(window, wparam);
            return 0;
        case WM_CLOSE:
            on_close(window);
            return 0;
        case WM_DESTROY:
            on_destroy();
            return 0;
        case WM_GETOBJECT:
            return on_get_object(window, wparam, lparam);
        default:
            return DefWindowProcW(window, message, wparam, lparam);
    }
}

// Escape and the close box arrive as IDCANCEL and are ignored: only OK closes the box.
INT_PTR CALLBACK about_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
    if (message == WM_COMMAND && LOWORD(wparam) == IDOK) {
        EndDialog(dialog, IDOK);
        return TRUE;
    }
    return FALSE;
}
