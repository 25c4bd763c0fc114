// Messages, the question and the computer's timer on Win32: message boxes owned by the main
// window, and a timer of the main window whose ticks go to match control.
#include "match/computer_turn.h"
#include "match/platform.h"
#include "match/turn_controller.h"
#include "win32/win32_program.h"

namespace {

// The main window's timer for the computer's turn, the window's only timer.
constexpr UINT_PTR TIMER_COMPUTER = 100;

// Longer than any game message or title, the count text included.
constexpr int MESSAGE_CAPACITY = 256;

void utf8_to_utf16(const char* text, wchar_t* wide, int capacity) {
    if (MultiByteToWideChar(CP_UTF8, 0, text, -1, wide, capacity) == 0) {
        wide[0] = L'\0';
    }
}

// Match control hands over UTF-8; the W calls take UTF-16. Returns the box's answer.
int message_box(const char* text, const char* title, UINT buttons) {
    wchar_t wide_text[MESSAGE_CAPACITY];
    wchar_t wide_title[MESSAGE_CAPACITY];
    utf8_to_utf16(text, wide_text, MESSAGE_CAPACITY);
    utf8_to_utf16(title, wide_title, MESSAGE_CAPACITY);
    // The computer's move can open a box over another box or dialog. Closing it activates the
    // main window, which the one below keeps disabled, so the keys would reach no window: give
    // the activation back to the one below.
    HWND below = GetActiveWindow();
    int answer = MessageBoxW(main_window, wide_text, wide_title, buttons);
    if (below != nullptr && below != main_window && IsWindowVisible(below)) {
        SetActiveWindow(below);
    }
    return answer;
}

// Dispatched from any message loop, the modal ones of the boxes and dialogs included.
void CALLBACK on_computer_timer(HWND, UINT, UINT_PTR, DWORD) {
    handle_computer_tick();
}

}  // namespace

void show_game_message(const char* text, const char* title) {
    message_box(text, title, MB_OK);
}

// A yes/no box has no Cancel button, so Escape and the close box give no answer.
bool ask_yes_no(const char* text, const char* title) {
    return message_box(text, title, MB_YESNO) == IDYES;
}

void start_computer_timer() {
    SetTimer(main_window, TIMER_COMPUTER, COMPUTER_DELAY_MS, on_computer_timer);
}

void stop_computer_timer() {
    KillTimer(main_window, TIMER_COMPUTER);
}
