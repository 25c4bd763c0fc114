// The main window's procedure: each message it handles goes to one small function, which
// hands it on to the board view or to match control. The About box is here as well.
#include "match/computer_turn.h"
#include "match/new_game.h"
#include "match/turn_controller.h"
#include "win32/board_view.h"
#include "win32/resource.h"
#include "win32/win32_program.h"

HINSTANCE program_instance = nullptr;
HWND main_window = nullptr;

namespace {

void on_create(HWND window) {
    main_window = window;
    back_buffer = create_back_buffer(window, &back_buffer_bitmap);
    draw_discs(back_buffer);
}

void on_paint(HWND window) {
    paint_from_back_buffer(window);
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
    PostQuitMessage(0);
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
