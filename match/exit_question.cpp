#include "match/exit_question.h"

#include "match/window_services.h"

namespace {

constexpr char EXIT_QUESTION_TEXT[] = "終了しますか？";
constexpr char EXIT_QUESTION_TITLE[] = "終了確認";

}  // namespace

bool confirm_exit() {
    if (!ask_yes_no(EXIT_QUESTION_TEXT, EXIT_QUESTION_TITLE)) {
        return false;
    }
    // The timer ends with the window: no tick may reach a game whose window has gone.
    stop_computer_timer();
    return true;
}
