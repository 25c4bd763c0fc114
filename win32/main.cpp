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
constexpr int START_FAILED_EXIT_CODE = 1;

// What the player reads when a step of the start fails, in the order of the steps.
struct StartFailure {
    StartStep step;
    const wchar_t* test_name;  // the step's name in SORAKUSU_FAIL_START
    const wchar_t* text;
};
// clang-format off
const StartFailure START_FAILURES[] = {
    // step                test name        text
    {START_WINDOW_CLASS, L"window-class", L"ソラクスを起動できません。\nウィンドウクラスを登録できませんでした。"},
    {START_MAIN_WINDOW,  L"main-window",  L"ソラクスを起動できません。\nウィンドウを作成できませんでした。"},
    {START_BACK_BUFFER,  L"back-buffer",  L"ソラクスを起動できません。\n盤の画像を作成できませんでした。\nほかのプログラムを閉じてから、もう一度お試しください。"},
};
// clang-format on
const wchar_t START_FAILURE_TITLE[] = L"ソラクス";
bool start_failure_reported = false;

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

void report_start_failure(StartStep step) {
    if (start_failure_reported) {
        return;
    }
    start_failure_reported = true;
    // A main window destroyed on its way (its create message failed) has posted the quit
    // message, which would end the message box's own loop at once: taken off the queue first.
    MSG quit = {};
    PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    for (const StartFailure& failure : START_FAILURES) {
        if (failure.step == step) {
            MessageBoxW(nullptr, failure.text, START_FAILURE_TITLE, MB_OK | MB_ICONERROR);
        }
    }
}

#ifdef SORAKUSU_START_FAILURE_TESTS
bool start_step_made_to_fail(StartStep step) {
    wchar_t name[32] = L"";
    GetEnvironmentVariableW(L"SORAKUSU_FAIL_START", name, sizeof name / sizeof name[0]);
    for (const StartFailure& failure : START_FAILURES) {
        if (failure.step == step) {
            return lstrcmpW(name, failure.test_name) == 0;
        }
    }
    return false;
}
#endif

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show_command) {
    program_instance = instance;
    if (start_step_made_to_fail(START_WINDOW_CLASS) || !register_main_window_class(instance)) {
        report_start_failure(START_WINDOW_CLASS);
        return START_FAILED_EXIT_CODE;
    }
    // The create message builds and draws the back buffer before the window is shown; when it
    // cannot, the window is not created.
    const SIZE size = main_window_size();
    HWND window = CreateWindowExW(MAIN_WINDOW_EX_STYLE, MAIN_WINDOW_CLASS, MAIN_WINDOW_TITLE,
                                  MAIN_WINDOW_STYLE, CW_USEDEFAULT, CW_USEDEFAULT, size.cx, size.cy,
                                  nullptr, nullptr, instance, nullptr);
    if (window != nullptr && start_step_made_to_fail(START_MAIN_WINDOW)) {
        DestroyWindow(window);
        window = nullptr;
    }
    if (window == nullptr) {
        report_start_failure(START_MAIN_WINDOW);
        return START_FAILED_EXIT_CODE;
    }
    ShowWindow(window, show_command);
    UpdateWindow(window);
    return run_message_loop();
}
