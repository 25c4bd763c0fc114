/*
 * Passes fixed wording to the front end's ask_yes_no and returns its answer, closing nothing
 * itself.
 */
#include "match/exit_question.h"

#include "match/platform.h"

namespace {

constexpr char EXIT_QUESTION_TEXT[] = "終了しますか？";
constexpr char EXIT_QUESTION_TITLE[] = "終了確認";

}  // namespace

bool confirm_exit() {
    return ask_yes_no(EXIT_QUESTION_TEXT, EXIT_QUESTION_TITLE);
}
