// The main window's procedure: each message it handles goes to one small function, which
// hands it on to the board view, to match control or to the About box.
#include "match/board_cursor.h"
#include "match/computer_turn.h"
#include "match/exit_question.h"
#include "match/new_game.h"
#include "match/turn_controller.h"
#include "view/board_geometry.h"
#include "win32/resource.h"
#include "win32/win32_program.h"

HINSTANCE program_instance = nullptr;
HWND main_window = nullptr;

namespace {

RECT cursor_rect() {
    const CursorBox box = cursor_box(cursor_column, cursor_row);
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

// Without a back buffer there is nothing to paint from: the window is not created.
bool on_create(HWND window) {
    main_window = window;
    if (!create_back_buffer()) {
        report_start_failure(START_BACK_BUFFER);
        return false;
    }
    draw_discs();
    return true;
}

void on_paint(HWND window) {
    const RECT cursor = cursor_rect();
    paint_from_back_buffer(window, cursor_visible(window) ? &cursor : nullptr);
}

// The arrows move the cursor, Space and Enter play its square; other keys are not the
// board's. Using the keyboard shows focus cues from then on, as the dialog manager does.
bool on_key_down(HWND window, WPARAM virtual_key) {
    CursorKey key = CURSOR_PLAY;
    if (!find_board_key(virtual_key, &key)) {
        return false;
    }
    SendMessageW(window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    const RECT before = cursor_rect();
    if (handle_cursor_key(key)) {
        invalidate_cursor(window, before);
        invalidate_cursor(window, cursor_rect());
    }
    return true;
}

// Gaining or losing the focus, or a change of the UI state, can show or hide the cursor.
void on_cursor_cue_change(HWND window) {
    if (cursor_shown) {
        invalidate_cursor(window, cursor_rect());
    }
}

void on_update_ui_state(HWND window, WPARAM wparam, LPARAM lparam) {
    DefWindowProcW(window, WM_UPDATEUISTATE, wparam, lparam);
    on_cursor_cue_change(window);
}

// The position is client coordinates: x in the low 16 bits, y in the high 16 bits.
void on_left_button_down(LPARAM position) {
    handle_click(LOWORD(position), HIWORD(position));
}

void on_timer(WPARAM timer) {
    if (timer == TIMER_COMPUTER) {
        handle_computer_tick();
    }
}

void on_game_start() {
    handle_new_game();
}

// The same close request as the title bar's close box.
void on_game_exit(HWND window) {
    SendMessageW(window, WM_CLOSE, 0, 0);
}

void on_help_about() {
    run_about_box();
}

// Other command ids are ignored.
void on_command(HWND window, WPARAM wparam) {
    switch (LOWORD(wparam)) {
        case IDM_GAME_START:
            on_game_start();
            break;
        case IDM_GAME_EXIT:
            on_game_exit(window);
            break;
        case IDM_HELP_ABOUT:
            on_help_about();
            break;
        default:
            break;
    }
}

// Releases the back buffer and destroys the window, which ends the message loop.
void close_main_window(HWND window) {
    release_back_buffer();
    DestroyWindow(window);
}

// Only a confirmed exit closes the window; the close request never reaches the default
// procedure.
void on_close(HWND window) {
    if (confirm_exit()) {
        close_main_window(window);
    }
}

void on_destroy() {
    PostQuitMessage(0);
}

}  // namespace

LRESULT CALLBACK main_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_CREATE:
            return on_create(window) ? 0 : -1;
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
            on_cursor_cue_change(window);
            return 0;
        case WM_UPDATEUISTATE:
            on_update_ui_state(window, wparam, lparam);
            return 0;
        case WM_TIMER:
            on_timer(wparam);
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
        default:
            return DefWindowProcW(window, message, wparam, lparam);
    }
}
