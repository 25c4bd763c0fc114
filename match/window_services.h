// What match control needs from the window system, in the game's own terms. Each front end
// implements these with its toolkit's calls; the tests link a recording double.
#pragma once

// Shows a game message and returns when the player has closed it: modal over the main window,
// one OK button, no icon. Texts are UTF-8. The computer's timer keeps ticking while the message
// is open, and its ticks are handled inside this call.
void show_game_message(const char* text, const char* title);
// Asks a question and returns true for yes, false for no: modal over the main window, a yes
// and a no button, no icon. Only the buttons answer; Escape and the close box do nothing. The
// computer's timer keeps ticking while the question is open, as for a game message.
bool ask_yes_no(const char* text, const char* title);
// Starts the computer's timer: handle_computer_tick runs every COMPUTER_DELAY_MS. Starting it
// while it runs restarts the wait, so the next tick comes a full delay after the latest start.
void start_computer_timer();
// Stops the computer's timer.
void stop_computer_timer();
// Redraws every square of board in the board picture and has the window show the new picture.
void redraw_board();
// Runs the settings dialog modally and returns when it is closed by OK or Cancel; OK calls
// apply_settings with the buttons the player checked.
void run_settings_dialog();
