// The window services match control uses, on Win32: message boxes, the computer's timer,
// redrawing, the settings dialog and the synthetic click.
#include "match/window_services.h"

#include "match/turn_controller.h"
#include "win32/board_accessible.h"
#include "win32/board_view.h"
#include "win32/win32_program.h"

namespace {

// Longer than any game message, the count text included.
constexpr int MESSAGE_CAPACITY = 256;

// Match control hands over UTF-8; the W calls take UTF-16.
void utf8_to_utf16(const char* text, wchar_t* wide, int capacity) {
    if (MultiByteToWideChar(CP_UTF8, 0, text, -1, wide, capacity) == 0) {
        wide[0] = L'\0';
    }
}

}  // namespace

void show_game_message(const char* text) {
    wchar_t wide[MESSAGE_CAPACITY];
    utf8_to_utf16(text, wide, MESSAGE_CAPACITY);
    MessageBoxW(main_window, wide, L"確認", MB_OK);
}

void start_computer_timer() {
    SetTimer(main_window, TIMER_COMPUTER, COMPUTER_DELAY_MS, nullptr);
}

void stop_computer_timer() {
    KillTimer(main_window, TIMER_COMPUTER);
}

void redraw_board() {
    draw_discs(back_buffer);
    InvalidateRect(main_window, nullptr, FALSE);
    update_board_accessible();
}

void run_settings_dialog() {
    DialogBoxParamW(program_instance, L"IDD_START", main_window, settings_dialog_proc, 0);
}
