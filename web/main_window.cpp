// The main window: the page's menu commands, each handed on to match control or to a dialog;
// the exit question is here as well.
#include "match/new_game.h"
#include "match/window_services.h"
#include "web/web_program.h"

namespace {

constexpr char EXIT_QUESTION_TITLE[] = "終了確認";
constexpr char EXIT_QUESTION_TEXT[] = "終了しますか？";

}  // namespace

void on_game_start() {
    handle_new_game();
}

void on_game_exit() {
    confirm_exit();
}

void on_help_about() {
    run_about_box();
}

// Only a confirmed exit ends the program: the computer's timer stops, the picture is released
// and the page says that the game has ended.
void confirm_exit() {
    if (page_run_question(EXIT_QUESTION_TITLE, EXIT_QUESTION_TEXT) != DIALOG_ACCEPTED) {
        return;
    }
    stop_computer_timer();
    release_back_buffer();
    page_end_program();
}
