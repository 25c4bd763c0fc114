// Messages, the question and the computer's timer in the browser: modal dialogs of the page,
// and the page's interval timer, whose ticks go to match control.
#include "match/computer_turn.h"
#include "match/platform.h"
#include "match/turn_controller.h"
#include "web/web_program.h"

void show_game_message(const char* text, const char* title) {
    page_run_message(title, text);
}

bool ask_yes_no(const char* text, const char* title) {
    return page_run_question(title, text) == DIALOG_ACCEPTED;
}

// The page's timer restarts when started again, so the next tick comes a full delay after the
// latest start.
void start_computer_timer() {
    page_start_timer(COMPUTER_DELAY_MS);
}

void stop_computer_timer() {
    page_stop_timer();
}

void on_computer_timer() {
    handle_computer_tick();
}
