// What the parts of the Windows program share: the instance, the main window, its timer and
// the procedures of the main window and the two dialogs.
#pragma once

#include <windows.h>

// The program's module, for loading its resources.
extern HINSTANCE program_instance;
// The main window; every game message box and dialog is owned by it.
extern HWND main_window;

// The main window's timer for the computer's turn, the window's only timer.
constexpr UINT_PTR TIMER_COMPUTER = 100;

LRESULT CALLBACK main_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// The About box "IDD_OPTION": closes only through its OK button.
INT_PTR CALLBACK about_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// The settings dialog "IDD_START" (settings_dialog.cpp).
INT_PTR CALLBACK settings_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
