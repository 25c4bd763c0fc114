// The program's entry: registers the window class, creates the main window and runs the
// message loop until the window is destroyed.
#include "view/board_geometry.h"
#include "win32/win32_program.h"

namespace {
constexpr DWORD MAIN_WINDOW_STYLE = WS_OVERLAPPEDWINDOW;
constexpr DWORD MAIN_WINDOW_EX_STYLE = 0;
constexpr BOOL HAS_MENU = TRUE;
const wchar_t MAIN_WINDOW_CLASS[] = L"game1";
const wchar_t MAIN_WINDOW_TITLE[] = L"ソラクス";
const wchar_t MAIN_MENU[] = L"MENU";
const wchar_t MAIN_ICON[] = L"IDI_MAINICON";

bool register_main_window_class(HINSTANCE instance) {
    WNDCLASSEXW window_class = {};
    window_class.cbSize = sizeof(window_class);
    window_class.style = 0;
    window_class.lpfnWndProc = main_window_proc;
    window_class.cbClsExtra = 0;
    window_class.cbWndExtra = 0;
    window_class.hInstance = instance;
    window_class.hIcon = LoadIconW(instance, MAIN_ICON);
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    window_class.lpszMenuName = MAIN_MENU;
    window_class.lpszClassName = MAIN_WINDOW_CLASS;
    window_class.hIconSm = LoadIconW(instance, MAIN_ICON);
    return LOWORD(RegisterClassExW(&window_class)) != 0;
}

// The outer size that gives the board area as client area, under the frame, the title bar
// and the menu bar of this system.
SIZE main_window_size() {
    RECT area = {0, 0, BOARD_AREA_WIDTH, BOARD_AREA_HEIGHT};
    AdjustWindowRectEx(&area, MAIN_WINDOW_STYLE, HAS_MENU, MAIN_WINDOW_EX_STYLE);
    return {area.right - area.left, area.bottom - area.top};
}

// Returns the quit message's exit code, which is 0.
int run_message_loop() {
    MSG message = {};
    BOOL result;
    // GetMessageW gives -1 on failure; stop then too instead of spinning.
    while ((result = GetMessageW(&message, nullptr, 0, 0)) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return result == 0 ? static_cast<int>(message.wParam) : 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show_command) {
    program_instance = instance;
    if (!register_main_window_class(instance)) {
        return 0;
    }
    // The create message builds and draws the back buffer before the window is shown.
    const SIZE size = main_window_size();
    HWND window = CreateWindowExW(MAIN_WINDOW_EX_STYLE, MAIN_WINDOW_CLASS, MAIN_WINDOW_TITLE,
                                  MAIN_WINDOW_STYLE, CW_USEDEFAULT, CW_USEDEFAULT, size.cx, size.cy,
                                  nullptr, nullptr, instance, nullptr);
    if (window == nullptr) {
        return 0;  // no window: waiting in a message loop would never end
    }
    ShowWindow(window, show_command);
    UpdateWindow(window);
    return run_message_loop();
}
