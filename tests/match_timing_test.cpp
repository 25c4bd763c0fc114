// The computer's timing as the double's clock and its record of the timer show it: 700 ms
// after the latest start, ticks nested inside open boxes and the settings dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/computer_turn.h"
#include "match/exit_question.h"
#include "match/main_window.h"
#include "match/new_game.h"
#include "match/platform.h"
#include "match/turn_controller.h"
#include "rules/board.h"
#include "tests/support/board_diagram.h"
#include "tests/support/match_positions.h"
#include "tests/support/match_support.h"

namespace {

typedef std::vector<std::string> Record;

// Each event with the virtual time it happened at, e.g. "700 tick".
Record timed_record() {
    Record lines;
    for (int i = 0; i < double_event_count(); ++i) {
        lines.push_back(std::to_string(double_event(i).time_ms) + " " + describe(double_event(i)));
    }
    return lines;
}

// Clicks the first marked square, in index order.
void click_first_mark() {
    int marked[PLAYABLE_SQUARES];
    ASSERT_GT(marked_squares(board, marked), 0) << "no marked square";
    click_square(marked[0]);
}

TEST_F(MatchTest, ComputerMovesSevenHundredMsAfterEachHumanMove) {
    double_set_dialog_ok(default_settings());
    handle_new_game();
    for (int move = 0; move < 3; ++move) {
        SCOPED_TRACE(move);
        ASSERT_EQ(turn, BLACK);
        double_reset();
        click_first_mark();
        ASSERT_EQ(recorded(), (Record{"redraw", "timer start"}));
        const DiscCount after_human = count_discs(board);

        double_advance_ms(COMPUTER_DELAY_MS - 1);
        EXPECT_EQ(double_event_count(), 2);
        double_advance_ms(1);
        EXPECT_EQ(timed_record(), (Record{"0 redraw", "0 timer start", "700 tick", "700 redraw",
                                          "700 timer stop"}));
        EXPECT_EQ(count_discs(board).black + count_discs(board).white,
                  after_human.black + after_human.white + 1);

        // The timer stays stopped while the person thinks.
        double_advance_ms(10 * COMPUTER_DELAY_MS);
        EXPECT_EQ(double_event_count(), 5);
    }
}

TEST_F(MatchTest, EveryClickDuringTheComputersTurnRestartsItsWait) {
    double_set_dialog_ok(default_settings());
    handle_new_game();
    double_reset();
    click_square(square_named("d3"));
    Board after_d3;
    copy_board_cells(board, after_d3);

    double_advance_ms(500);
    click_square(square_named("e3"));  // on one of white's moves
    double_advance_ms(500);
    handle_click(0, 0);
    EXPECT_TRUE(boards_equal(board, after_d3));

    double_advance_ms(COMPUTER_DELAY_MS - 1);
    EXPECT_EQ(turn, WHITE);
    double_advance_ms(1);
    EXPECT_EQ(timed_record(),
              (Record{"0 redraw", "0 timer start", "500 timer start", "1000 timer start",
                      "1700 tick", "1700 redraw", "1700 timer stop"}));
    EXPECT_EQ(turn, BLACK);
}

TEST_F(MatchTest, ComputersFirstMoveComesSevenHundredMsAfterTheDialogCloses) {
    SettingsButtons computer_first = default_settings();
    computer_first.second = true;
    double_set_dialog_ok(computer_first);
    double_set_dialog_open_ms(1000);

    handle_new_game();
    double_advance_ms(2000);

    EXPECT_EQ(timed_record(),
              (Record{"0 dialog", "1000 dialog OK", "1000 redraw", "1000 timer start", "1700 tick",
                      "1700 redraw", "1700 timer stop"}));
    EXPECT_EQ(turn, BLACK);
    EXPECT_EQ(count_discs(board).white, 4);
}

TEST_F(MatchTest, ComputerMovesAgainWhileThePassNoticeIsStillOpen) {
    // The computer (black) has a1 and c8; either leaves white without a move.
    set_diagram(board, PASS_AHEAD);
    turn = BLACK;
    computer_colour = BLACK;
    start_computer_timer();
    double_set_message_box_open_ms(COMPUTER_DELAY_MS);

    double_advance_ms(COMPUTER_DELAY_MS);

    EXPECT_EQ(timed_record(),
              (Record{"0 timer start", "700 tick", "700 redraw",
                      "700 message 白は置くところがないのでパスです", "1400 tick", "1400 redraw",
                      "1400 message 黒のパーフェクト勝ちです。", "2100 tick", "2100 message closed",
                      "2100 message closed", "2100 timer stop"}));
    EXPECT_EQ(turn, NO_GAME);
    EXPECT_EQ(count_discs(board).white, 0);
}

TEST_F(MatchTest, NoSecondResultWhileOneIsOpen) {
    set_diagram(board, WIPE_OUT_AHEAD);
    turn = BLACK;
    computer_colour = BLACK;
    start_computer_timer();
    double_set_message_box_open_ms(4 * COMPUTER_DELAY_MS);

    double_advance_ms(COMPUTER_DELAY_MS);

    // The timer keeps running after the end; its ticks inside the open result do nothing.
    EXPECT_EQ(recorded(),
              (Record{"timer start", "tick", "redraw", "message 黒のパーフェクト勝ちです。", "tick",
                      "tick", "tick", "tick", "message closed"}));
    EXPECT_EQ(turn, NO_GAME);
    double_reset();
    double_set_message_box_open_ms(4 * COMPUTER_DELAY_MS);
    handle_computer_tick();
    click_square(square_named("d3"));
    EXPECT_TRUE(recorded().empty());
}

// A person's move that ends the game while the computer's timer still runs from the end of the
// previous game shows one result only.
TEST_F(MatchTest, ResultOfAPersonsMoveIsShownOnce) {
    set_diagram(board, STUCK_AHEAD);
    turn = BLACK;
    computer_colour = WHITE;
    start_computer_timer();
    double_set_message_box_open_ms(3 * COMPUTER_DELAY_MS);

    click_square(square_named("a1"));

    EXPECT_EQ(recorded_messages(), (Record{count_text(3, 1)}));
    EXPECT_EQ(turn, NO_GAME);
}

TEST_F(MatchTest, PendingComputerMoveIsPlayedWhileTheSettingsDialogIsOpen) {
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "then OK" : "then Cancel");
        SetUp();
        turn = BLACK;
        computer_colour = BLACK;
        start_computer_timer();
        double_set_dialog_open_ms(1000);
        if (ok) {
            double_set_dialog_ok(default_settings());
        }

        handle_new_game();

        EXPECT_EQ(timed_record(),
                  (Record{"0 timer start", "0 dialog", "700 tick", "700 redraw", "700 timer stop",
                          ok ? "1000 dialog OK" : "1000 dialog Cancel", "1000 redraw"}));
        EXPECT_EQ(double_event(3).black, 4);  // the computer's move was drawn
        if (ok) {
            EXPECT_TRUE(holds_diagram(board, START_BLACK_MARKS));
            EXPECT_EQ(turn, BLACK);
            EXPECT_EQ(computer_colour, WHITE);
        } else {
            EXPECT_EQ(turn, WHITE);
            EXPECT_EQ(count_discs(board).black, 4);
        }
    }
}

const std::string EXIT_QUESTION =
    std::string("question ") + EXIT_QUESTION_TITLE + " " + EXIT_QUESTION_TEXT;

struct ExitCase {
    const char* name;
    bool yes;
    Record expected;
};

// clang-format off
const ExitCase EXIT_CASES[] = {
    // name  answer  record
    {"yes",  true,   {EXIT_QUESTION, "answer yes", "close", "timer stop"}},
    {"no",   false,  {EXIT_QUESTION, "answer no"}},
};
// clang-format on

// Asked while the computer waits: only yes closes the window; then the timer stops with it, so
// no tick can come after the window has gone.
TEST_F(MatchTest, TheExitQuestionClosesOnlyOnYesAndStopsTheComputersTimer) {
    for (const ExitCase& c : EXIT_CASES) {
        SCOPED_TRACE(c.name);
        SetUp();
        set_diagram(board, AFTER_D3_WHITE_MARKS);
        turn = WHITE;
        computer_colour = WHITE;
        begin_turn();
        double_set_answer(c.yes);

        handle_close_request();
        Record expected = {"timer start"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(recorded(), expected);
        EXPECT_EQ(double_timer_running(), !c.yes);
        EXPECT_EQ(turn, WHITE);
    }
}

TEST_F(MatchTest, TheComputerMovesWhileTheExitQuestionIsOpen) {
    set_diagram(board, AFTER_D3_WHITE_MARKS);
    turn = WHITE;
    computer_colour = WHITE;
    begin_turn();
    double_set_message_box_open_ms(COMPUTER_DELAY_MS);
    handle_close_request();
    EXPECT_EQ(timed_record(), (Record{"0 timer start", "0 " + EXIT_QUESTION, "700 tick",
                                      "700 redraw", "700 timer stop", "700 answer no"}));
    EXPECT_EQ(turn, BLACK);
}

}  // namespace
