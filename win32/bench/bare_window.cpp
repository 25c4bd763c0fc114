// The smallest window program to compare the game's start-up with: it registers a class,
// creates a window of the game's size, shows it and runs the message loop. Its background is
// the board's green, so that the probe sees the first paint the same way for both.
#include <windows.h>

namespace {

constexpr COLORREF BOARD_GREEN = RGB(0, 128, 0);
constexpr int WINDOW_WIDTH = 540;
constexpr int WINDOW_HEIGHT = 570;

LRESULT CALLBACK bare_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    WNDCLASSEXW window_class = {};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = bare_window_proc;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.hbrBackground = CreateSolidBrush(BOARD_GREEN);
    window_class.lpszClassName = L"bare_window";
    if (RegisterClassExW(&window_class) == 0) {
        return 0;
    }
    HWND window = CreateWindowExW(0, L"bare_window", L"bare window", WS_OVERLAPPEDWINDOW,
                                  CW_USEDEFAULT, CW_USEDEFAULT, WINDOW_WIDTH, WINDOW_HEIGHT,
                                  nullptr, nullptr, instance, nullptr);
    ShowWindow(window, show);
    UpdateWindow(window);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
