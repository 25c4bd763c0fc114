// The program's entry: creates the main window and runs the message loop until the window is
// destroyed; tells the player when a step of the start fails.
#include "match/main_window.h"
#include "win32/win32_program.h"

namespace {

constexpr int START_FAILED_EXIT_CODE = 1;
// Longer than any of the texts of the start's failures.
constexpr int FAILURE_TEXT_CAPACITY = 256;
const wchar_t START_FAILURE_TITLE[] = L"ソラクス";
bool start_failure_reported = false;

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

// The first failure only: a failed back buffer also fails the main window's creation.
void report_start_failure(StartStep step) {
    if (start_failure_reported) {
        return;
    }
    start_failure_reported = true;
    // A main window destroyed on its way (its create message failed) has posted the quit
    // message, which would end the message box's own loop at once: taken off the queue first.
    MSG quit = {};
    PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    wchar_t text[FAILURE_TEXT_CAPACITY];
    if (MultiByteToWideChar(CP_UTF8, 0, start_failure_text(step), -1, text,
                            FAILURE_TEXT_CAPACITY) == 0) {
        text[0] = L'\0';
    }
    MessageBoxW(nullptr, text, START_FAILURE_TITLE, MB_OK | MB_ICONERROR);
}

#ifdef SORAKUSU_START_FAILURE_TESTS
namespace {

// The steps' names in SORAKUSU_FAIL_START.
struct StepName {
    StartStep step;
    const wchar_t* name;
};
// clang-format off
const StepName STEP_NAMES[] = {
    // step              test name
    {START_WINDOW_CLASS, L"window-class"},
    {START_MAIN_WINDOW,  L"main-window"},
    {START_BACK_BUFFER,  L"back-buffer"},
};
// clang-format on

}  // namespace

bool start_step_made_to_fail(StartStep step) {
    wchar_t name[32] = L"";
    GetEnvironmentVariableW(L"SORAKUSU_FAIL_START", name, sizeof name / sizeof name[0]);
    for (const StepName& step_name : STEP_NAMES) {
        if (step_name.step == step) {
            return lstrcmpW(name, step_name.name) == 0;
        }
    }
    return false;
}
#endif

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show_command) {
    program_instance = instance;
    if (!create_main_window(show_command)) {
        return START_FAILED_EXIT_CODE;
    }
    const int exit_code = run_message_loop();
    shut_down_com();
    return exit_code;
}
