// The main window's orders of steps: for each event a front end forwards, the platform
// primitives match control calls, in order, as the recording double sees them. Brackets mark
// what the double does in reply (the player's answer, a tick of its clock).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/board_cursor.h"
#include "match/main_window.h"
#include "match/turn_controller.h"
#include "rules/board.h"
#include "tests/support/board_diagram.h"
#include "tests/support/match_support.h"

namespace {

// Feeds the program one event at a time and compares the calls that reach the platform, entry by
// entry, with an expected list. A table row holds a preparation, the event and that list; the loop
// starts the program afresh, prepares it, notes how long the double's record is and compares what
// the event added. The helpers set the match code's globals (board, turn, cursor) or load the
// double's next answer, which must be in place before the event that asks for it. A second test
// sends events after the window has gone and expects an empty record.
typedef std::vector<std::string> Record;

// White, the computer, to move: its only move c1 takes b1; black can then answer at c5.
// clang-format off
const char WHITE_TAKES_C1[] =
    "OX------"
    "--------"
    "--------"
    "--------"
    "XO------"
    "--------"
    "--------"
    "--------";
// clang-format on

const std::string EXIT_QUESTION = std::string("ask_yes_no ") + EXIT_QUESTION_TEXT;
// Adjacent literals join into one string, so the whole message, line breaks included, is compared
// as a single entry of the record.
const std::string BACK_BUFFER_FAILURE =
    "report_start_failure ソラクスを起動できません。\n盤の画像を作成できませんでした。\n"
    "ほかのプログラムを閉じてから、もう一度お試しください。";

// The board takes the focus, then the player starts the dialog's default game.
void default_game_with_focus() {
    handle_board_focus(true);
    // The answer is loaded first because handle_new_game opens the dialog and gets its OK within
    // the same call.
    double_set_dialog_ok(default_settings());
    handle_new_game();
}

// start_the_program has already started the window, so it is taken down first; the start under
// test then creates its resources anew, with no release in the record.
void start_anew() {
    handle_main_window_gone();
}

// White's move turns a1 to c1 into three white discs, so cells 1 and 2 are renamed. Black's reply
// at c5 would enclose b5 against a5; the game goes on without a pass, and the tick's record holds
// no message box.
void computer_to_take_c1() {
    set_diagram(board, WHITE_TAKES_C1);
    turn = WHITE;
    computer_colour = WHITE;
    // The window starts on this position, so the names and the move are told from it.
    handle_main_window_gone();
    handle_start();
    // Comes after handle_start because no timer starts while the window is gone. It begins the
    // wait that double_advance_ms runs out in the case itself.
    begin_turn();
}

// Columns and rows count from 1, but the record's cells count from 0 along the rows: d3 is (3 - 1)
// * 8 + (4 - 1) = 19. The cursor is already shown, so Enter leads straight to the move, with no
// show_cursor before it.
void cursor_on_d3() {
    default_game_with_focus();
    cursor_column = 4;
    cursor_row = 3;
    cursor_shown = true;
}

// Relies on the start leaving the cursor at column 1, row 1: there CURSOR_UP meets the edge, and
// losing the focus reports cell 0.
void cursor_shown_on_a1() {
    default_game_with_focus();
    cursor_shown = true;
}

// With no computer in the game, the announcement of a move also says whose turn is next, and no
// start_computer_timer follows.
void two_people_black_first() {
    double_set_dialog_ok(settings_buttons(HUMAN, BLACK, FIRST));
    handle_new_game();
}

void window_goes_while_the_dialog_is_open() {
    handle_main_window_gone();
}

// The hook runs while handle_new_game is still inside the dialog, so the releases stand between
// run_settings_dialog and (Cancel). Unlike an ordinary Cancel, no show_board follows, since the
// window is gone when the command resumes.
void dialog_open_when_the_window_goes() {
    double_set_dialog_hook(window_goes_while_the_dialog_is_open);
}

void handicap_of_one_black_corner() {
    double_set_dialog_ok(with_handicap(default_settings(), true, BLACK, 1));
}

// prepare and happen are plain function pointers, so the table's lambdas can capture nothing and
// work through globals and the double. An empty primitives list demands that the event call
// nothing.
struct StepsCase {
    const char* event;
    void (*prepare)();  // after the program's start; null for nothing
    void (*happen)();
    Record primitives;
};

// clang-format off
const StepsCase STEPS_CASES[] = {
    {"start", start_anew, [] { handle_start(); },
     {"create_back_buffer", "paint_shapes 55", "paint_shapes 64", "create_board_accessible",
      "focus_board_cell 0 unfocused"}},
    {"start without a back buffer", [] { start_anew(); double_set_back_buffer_fails(true); },
     [] { handle_start(); },
     {"create_back_buffer", BACK_BUFFER_FAILURE}},
    {"click on a legal move", default_game_with_focus, [] { handle_click(centre_pixel(4), centre_pixel(3)); },
     {"paint_shapes 2", "show_board", "name_board_cell 19 4列3行 黒", "name_board_cell 27 4列4行 黒",
      "announce 黒が4列3行に置きました", "start_computer_timer"}},
    {"click on no legal move", default_game_with_focus, [] { handle_click(centre_pixel(1), centre_pixel(1)); },
     {}},
    {"first board key", default_game_with_focus, [] { handle_board_key(CURSOR_RIGHT); },
     {"show_cursor", "focus_board_cell 1 focused"}},
    {"board key at the edge", cursor_shown_on_a1, [] { handle_board_key(CURSOR_UP); },
     {"announce 盤の端です"}},
    {"first board key at the edge", default_game_with_focus, [] { handle_board_key(CURSOR_LEFT); },
     {"show_cursor", "focus_board_cell 0 focused", "announce 盤の端です"}},
    {"Enter on no legal move", cursor_shown_on_a1, [] { handle_board_key(CURSOR_PLAY); },
     {"announce 置けません"}},
    {"Enter on a legal move", cursor_on_d3, [] { handle_board_key(CURSOR_PLAY); },
     {"paint_shapes 2", "show_board", "name_board_cell 19 4列3行 黒", "name_board_cell 27 4列4行 黒",
      "announce 黒が4列3行に置きました", "start_computer_timer"}},
    {"the computer's tick", computer_to_take_c1, [] { double_advance_ms(COMPUTER_DELAY_MS); },
     {"(tick)", "paint_shapes 2", "show_board", "name_board_cell 1 2列1行 白",
      "name_board_cell 2 3列1行 白", "announce 白が3列1行に置きました", "stop_computer_timer"}},
    {"OK", nullptr, [] { double_set_dialog_ok(default_settings()); handle_new_game(); },
     {"run_settings_dialog", "(OK)", "show_board", "announce あなたは黒 CPUは白です あなたが先手です"}},
    {"OK, two people, white first", nullptr,
     [] { double_set_dialog_ok(settings_buttons(HUMAN, WHITE, FIRST)); handle_new_game(); },
     {"run_settings_dialog", "(OK)", "show_board", "announce 二人で対戦します 白が先手です"}},
    {"OK with a corner: no move", handicap_of_one_black_corner, [] { handle_new_game(); },
     {"run_settings_dialog", "(OK)", "paint_shapes 1", "show_board", "name_board_cell 0 1列1行 黒",
      "announce あなたは黒 CPUは白です あなたが先手です"}},
    {"a move of two people", two_people_black_first, [] { handle_click(centre_pixel(4), centre_pixel(3)); },
     {"paint_shapes 2", "show_board", "name_board_cell 19 4列3行 黒", "name_board_cell 27 4列4行 黒",
      "announce 黒が4列3行に置きました 白の番です"}},
    {"Cancel", [] { default_game_with_focus(); double_set_dialog_cancel(); }, [] { handle_new_game(); },
     {"run_settings_dialog", "(Cancel)", "show_board"}},
    {"exit, yes", [] { double_set_answer(true); }, handle_close_request,
     {EXIT_QUESTION, "(yes)", "close_main_window", "stop_computer_timer", "release_back_buffer",
      "release_board_accessible"}},
    {"exit, no", nullptr, handle_close_request,
     {EXIT_QUESTION, "(no)"}},
    {"the window destroyed", nullptr, handle_main_window_gone,
     {"stop_computer_timer", "release_back_buffer", "release_board_accessible"}},
    {"the window gone under the dialog", dialog_open_when_the_window_goes, [] { handle_new_game(); },
     {"run_settings_dialog", "stop_computer_timer", "release_back_buffer",
      "release_board_accessible", "(Cancel)"}},
    {"focus, no cursor yet", nullptr, [] { handle_board_focus(true); },
     {"focus_board_cell 0 focused"}},
    {"focus lost, the cursor shown", cursor_shown_on_a1, [] { handle_board_focus(false); },
     {"show_cursor", "focus_board_cell 0 unfocused"}},
    {"a new scale", nullptr, handle_rescale,
     {"release_back_buffer", "create_back_buffer", "paint_shapes 55", "paint_shapes 64",
      "show_board"}},
    {"the About box", nullptr, handle_help_about,
     {"run_about_box"}},
};
// clang-format on

TEST(MainWindowSteps, EachEventCallsItsPrimitivesInOrder) {
    for (const StepsCase& c : STEPS_CASES) {
        SCOPED_TRACE(c.event);
        start_the_program();
        if (c.prepare != nullptr) {
            c.prepare();
        }
        // Counted after prepare, so the slice below drops what the preparation recorded. The count
        // serves as an offset into recorded_primitives, which needs that list to have one entry
        // per event.
        const int before = double_event_count();
        double_record_presentation();
        c.happen();
        const Record all = recorded_primitives();
        EXPECT_EQ(Record(all.begin() + before, all.end()), c.primitives);
    }
    start_the_program();
}

// After the window has gone, no event draws, tells or starts the timer.
TEST(MainWindowSteps, NothingIsShownAfterTheWindowHasGone) {
    start_the_program();
    double_set_dialog_ok(settings_buttons(CPU, BLACK, SECOND));
    handle_main_window_gone();
    // Clears the entries made by the window's own teardown; without this the record could not be
    // compared with an empty one.
    double_reset();
    double_record_presentation();
    handle_rescale();
    handle_board_focus(true);
    handle_board_key(CURSOR_DOWN);
    redraw_board();
    EXPECT_EQ(recorded_primitives(), Record{});
    // A rescale normally releases the back buffer and creates another, so this checks that the one
    // above created none.
    EXPECT_FALSE(double_has_back_buffer());
    // This test leaves the window gone, so the program is started again for whichever test runs
    // next.
    start_the_program();
}

}  // namespace
