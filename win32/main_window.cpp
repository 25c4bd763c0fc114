// The main window: its class, its creation, and its procedure, where each message goes to one
// small function handing it on to match control (match/main_window.h), the board view or the
// board for screen readers.
#include "match/main_window.h"

#include "view/board_geometry.h"
#include "view/board_scale.h"
#include "win32/resource.h"
#include "win32/win32_program.h"

HINSTANCE program_instance = nullptr;
HWND main_window = nullptr;

namespace {

constexpr DWORD MAIN_WINDOW_STYLE = WS_OVERLAPPEDWINDOW;
constexpr DWORD MAIN_WINDOW_EX_STYLE = 0;
constexpr BOOL HAS_MENU = TRUE;
const wchar_t MAIN_WINDOW_TITLE[] = L"ソラクス";
const wchar_t MAIN_MENU[] = L"MENU";
const wchar_t MAIN_ICON[] = L"IDI_MAINICON";

// The density the main window is drawn at: the screen's it is on, from its creation and each
// WM_DPICHANGED.
int window_dpi = BASE_DPI;

// Windows 10 1607 gives each window its own density and the frame's size at any density; the
// program looks for those functions so that it still runs on older systems, where every window
// has the system's density, the screen's device context's.
template <typename Function>
Function user32_function(const char* name) {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(user32 ? GetProcAddress(user32, name) : nullptr));
}
using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

int system_dpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

int dpi_of_window(HWND window) {
    static const auto get_dpi_for_window =
        user32_function<GetDpiForWindowFunction>("GetDpiForWindow");
    const UINT dpi = get_dpi_for_window ? get_dpi_for_window(window) : 0;
    return dpi != 0 ? static_cast<int>(dpi) : system_dpi();
}

LRESULT CALLBACK main_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

bool register_main_window_class() {
    WNDCLASSEXW window_class = {};
    window_class.cbSize = sizeof(window_class);
    window_class.style = 0;
    window_class.lpfnWndProc = main_window_proc;
    window_class.cbClsExtra = 0;
    window_class.cbWndExtra = 0;
    window_class.hInstance = program_instance;
    window_class.hIcon = LoadIconW(program_instance, MAIN_ICON);
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    window_class.lpszMenuName = MAIN_MENU;
    window_class.lpszClassName = MAIN_WINDOW_CLASS;
    window_class.hIconSm = LoadIconW(program_instance, MAIN_ICON);
    return LOWORD(RegisterClassExW(&window_class)) != 0;
}

// The outer size that gives the board area at dpi as client area, under the frame, the title
// bar and the menu bar of that density.
SIZE main_window_size(int dpi) {
    static const auto adjust_for_dpi =
        user32_function<AdjustWindowRectExForDpiFunction>("AdjustWindowRectExForDpi");
    const DeviceBox board = board_area_at(scale_at_dpi(dpi));
    RECT area = {0, 0, board.right, board.bottom};
    if (adjust_for_dpi) {
        adjust_for_dpi(&area, MAIN_WINDOW_STYLE, HAS_MENU, MAIN_WINDOW_EX_STYLE,
                       static_cast<UINT>(dpi));
    } else {
        AdjustWindowRectEx(&area, MAIN_WINDOW_STYLE, HAS_MENU, MAIN_WINDOW_EX_STYLE);
    }
    return {area.right - area.left, area.bottom - area.top};
}

// The back buffer and the first picture exist before the window is shown; without them the
// window is not created. The window was made for the system's density; on a screen of another
// one it takes the size for that.
bool on_create(HWND window) {
    main_window = window;
    window_dpi = dpi_of_window(window);
    if (window_dpi != system_dpi()) {
        const SIZE size = main_window_size(window_dpi);
        SetWindowPos(window, nullptr, 0, 0, size.cx, size.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return handle_start();
}

// The window moved to a screen of another density, or the screen's changed: the board is drawn
// anew for it, and the window takes the place and size Windows suggests there.
void on_dpi_changed(HWND window, WPARAM wparam, LPARAM lparam) {
    window_dpi = LOWORD(wparam);
    handle_rescale();
    const RECT* suggested = reinterpret_cast<const RECT*>(lparam);
    SetWindowPos(window, nullptr, suggested->left, suggested->top,
                 suggested->right - suggested->left, suggested->bottom - suggested->top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// Other command ids are ignored.
void on_command(HWND window, WPARAM wparam) {
    switch (LOWORD(wparam)) {
        case IDM_GAME_START:
            handle_new_game();
            break;
        case IDM_GAME_EXIT:
            // The same close request as the title bar's close box.
            SendMessageW(window, WM_CLOSE, 0, 0);
            break;
        case IDM_HELP_ABOUT:
            handle_help_about();
            break;
        default:
            break;
    }
}

// The close request never reaches the default procedure: only a confirmed exit closes.
void on_close() {
    handle_close_request();
}

void on_destroy() {
    handle_main_window_gone();
    main_window = nullptr;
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

LRESULT CALLBACK main_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_CREATE:
            return on_create(window) ? 0 : -1;
        case WM_PAINT:
            on_board_paint(window);
            return 0;
        case WM_LBUTTONDOWN:
            on_board_press(lparam);
            return 0;
        case WM_KEYDOWN:
            if (on_board_key(window, wparam)) {
                return 0;
            }
            return DefWindowProcW(window, message, wparam, lparam);
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            handle_board_focus(message == WM_SETFOCUS);
            return 0;
        case WM_UPDATEUISTATE:
            on_board_cues_change(window, wparam, lparam);
            return 0;
        case WM_COMMAND:
            on_command(window, wparam);
            return 0;
        case WM_CLOSE:
            on_close();
            return 0;
        case WM_DESTROY:
            on_destroy();
            return 0;
        case WM_GETOBJECT:
            return on_get_object(window, wparam, lparam);
        case WM_DPICHANGED:
            on_dpi_changed(window, wparam, lparam);
            return 0;
        default:
            return DefWindowProcW(window, message, wparam, lparam);
    }
}

}  // namespace

bool create_main_window(int show_command) {
    if (start_step_made_to_fail(START_WINDOW_CLASS) || !register_main_window_class()) {
        report_start_failure(START_WINDOW_CLASS);
        return false;
    }
    const SIZE size = main_window_size(system_dpi());
    HWND window = CreateWindowExW(MAIN_WINDOW_EX_STYLE, MAIN_WINDOW_CLASS, MAIN_WINDOW_TITLE,
                                  MAIN_WINDOW_STYLE, CW_USEDEFAULT, CW_USEDEFAULT, size.cx, size.cy,
                                  nullptr, nullptr, program_instance, nullptr);
    if (window != nullptr && start_step_made_to_fail(START_MAIN_WINDOW)) {
        DestroyWindow(window);
        window = nullptr;
    }
    if (window == nullptr) {
        report_start_failure(START_MAIN_WINDOW);
        return false;
    }
    ShowWindow(window, show_command);
    UpdateWindow(window);
    return true;
}

int main_window_dpi() {
    return window_dpi;
}

// Destroying the window ends the message loop.
void close_main_window() {
    DestroyWindow(main_window);
}
