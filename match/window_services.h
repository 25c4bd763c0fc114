// What match control needs from the window system, in the game's own terms. The Windows
// program implements these with real Win32 calls; the tests link a recording double.
#pragma once

// A modal message box owned by the main window, title "確認", OK only, no icon. Returns
// when the box is closed. The text is UTF-8.
void show_game_message(const char* text);
// SetTimer for TIMER_COMPUTER: starting it while it runs restarts the 700 ms wait.
void start_computer_timer();
// KillTimer for TIMER_COMPUTER.
void stop_computer_timer();
// Draws board's discs into the back buffer, then invalidates the whole client area without
// erasing it.
void redraw_board();
// Runs the settings dialog modally; returns when it is closed by OK or Cancel.
void run_settings_dialog();
// Sends the main window a left-button-down at (0, 0) and returns after it was handled.
void send_click_at_origin();
