// What the parts of the Windows program share: the instance, the main window and the
// procedures of the main window and the two dialogs.
#pragma once

#include <windows.h>

// The program's module, for loading its resources.
extern HINSTANCE program_instance;
// The main window; every game message box and dialog is owned by it.
extern HWND main_window;

LRESULT CALLBACK main_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// The About box "IDD_OPTION": closes only through its OK button.
INT_PTR CALLBACK about_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// The settings dialog "IDD_START" (settings_dialog.cpp).
INT_PTR CALLBACK settings_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// The steps of the start that can fail. A failure is told to the player in a message box and
// ends the program with a non-zero exit code.
enum StartStep { START_WINDOW_CLASS, START_MAIN_WINDOW, START_BACK_BUFFER };
// Tells the player that the program cannot start because of step: the first failure only,
// since a failed back buffer also fails the main window's creation.
void report_start_failure(StartStep step);

// The build that tests those failures (SORAKUSU_START_FAILURE_TESTS) makes the step named by
// the environment variable SORAKUSU_FAIL_START fail; the game itself never does.
#ifdef SORAKUSU_START_FAILURE_TESTS
bool start_step_made_to_fail(StartStep step);
#else
inline bool start_step_made_to_fail(StartStep) {
    return false;
}
#endif
