// Whole games played only through the program's entries: clicks, ticks of the double's clock
// and the new-game command.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "match/computer_turn.h"
#include "match/main_window.h"
#include "match/new_game.h"
#include "match/turn_controller.h"
#include "rules/board.h"
#include "tests/support/board_diagram.h"
#include "tests/support/game_drivers.h"
#include "tests/support/match_support.h"

namespace {

const std::string BLACK_PASSES = BLACK_PASSES_TEXT;
const std::string WHITE_PASSES = WHITE_PASSES_TEXT;
const std::string BLACK_WINS_ALL = BLACK_PERFECT_WIN_TEXT;
const std::string WHITE_WINS_ALL = WHITE_PERFECT_WIN_TEXT;

std::string result_for_board() {
    const DiscCount discs = count_discs(board);
    if (discs.black == 0) {
        return WHITE_WINS_ALL;
    }
    if (discs.white == 0) {
        return BLACK_WINS_ALL;
    }
    return count_text(discs.black, discs.white);
}

// Checks that hold for the record of a whole game, from the new-game command to its end:
// every move is drawn once (each redraw shows one disc more than the one before), the one
// result is the last message and names the final position, and every other message is a
// pass notice.
void expect_a_complete_game(int* black_passes, int* white_passes) {
    int previous_discs = 0;
    int results = 0;
    std::string last_message;
    for (int i = 0; i < double_event_count(); ++i) {
        const ServiceEvent& event = double_event(i);
        SCOPED_TRACE(testing::Message() << "event " << i << ": " << describe(event));
        if (event.kind == EVENT_REDRAW) {
            const int discs = event.black + event.white;
            if (previous_discs != 0) {
                EXPECT_EQ(discs, previous_discs + 1);
            }
            previous_discs = discs;
        }
        if (event.kind == EVENT_MESSAGE_OPEN) {
            EXPECT_TRUE(results == 0) << "a message after the result";
            last_message = event.text;
            if (last_message == BLACK_PASSES) {
                ++*black_passes;
            } else if (last_message == WHITE_PASSES) {
                ++*white_passes;
            } else {
                ++results;
                EXPECT_EQ(event.turn, NO_GAME);
            }
        }
    }
    EXPECT_EQ(results, 1);
    EXPECT_EQ(last_message, result_for_board());
}

// Each time the person (black) cannot move after the computer's move, the notice is shown and
// the computer's next move comes on the next tick while the notice is still open.
void expect_computer_moves_inside_black_pass_notices() {
    for (int i = 0; i + 1 < double_event_count(); ++i) {
        const ServiceEvent& event = double_event(i);
        if (event.kind == EVENT_MESSAGE_OPEN && event.text == BLACK_PASSES) {
            ASSERT_LT(i + 2, double_event_count());
            EXPECT_EQ(double_event(i + 1).kind, EVENT_TICK);
            EXPECT_EQ(double_event(i + 1).time_ms, event.time_ms + COMPUTER_DELAY_MS);
            EXPECT_EQ(double_event(i + 2).kind, EVENT_REDRAW);
        }
    }
}

// After the person's click on a mark: the move is drawn first, and the computer's wait starts
// with the click.
void after_move_against_the_computer(int mover, int events_before) {
    ASSERT_EQ(mover, BLACK);
    ASSERT_GT(double_event_count(), events_before) << "a click on a mark did nothing";
    ASSERT_EQ(double_event(events_before).kind, EVENT_REDRAW);
    if (turn == WHITE) {
        ASSERT_EQ(double_event(double_event_count() - 1).kind, EVENT_TIMER_START);
        ASSERT_EQ(double_timer_due_ms(), double_now_ms() + static_cast<long>(COMPUTER_DELAY_MS));
    }
}

TEST_F(MatchTest, PersonAgainstTheComputerToTheEnd) {
    int black_passes = 0;
    int white_passes = 0;
    for (const uint32_t seed : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        double_reset();
        double_set_message_box_open_ms(COMPUTER_DELAY_MS);
        double_set_dialog_ok(default_settings());
        handle_new_game();
        MatchGame game = {seed, false, after_move_against_the_computer};

        play_match_to_the_end(&game);

        ASSERT_EQ(turn, NO_GAME);
        expect_a_complete_game(&black_passes, &white_passes);
        expect_computer_moves_inside_black_pass_notices();

        // The final position stays; clicks and ticks do nothing until the next game.
        Board final_position;
        copy_board_cells(board, final_position);
        const int events = double_event_count();
        click_square(square_named("a1"));
        double_advance_ms(5 * COMPUTER_DELAY_MS);
        handle_computer_tick();
        for (int i = events; i < double_event_count(); ++i) {
            EXPECT_EQ(double_event(i).kind, EVENT_TICK);
        }
        EXPECT_TRUE(boards_equal(board, final_position));
    }
    // These games do reach the pass rule, for the person and for the computer.
    EXPECT_GT(black_passes, 0);
    EXPECT_GT(white_passes, 0);
    std::printf("passes against the computer: person %d, computer %d\n", black_passes,
                white_passes);
}

// After a person's click on a mark: only the redraw when the other person moves next, the
// redraw and the other's pass notice when the mover moves again.
void after_move_of_two_people(int mover, int events_before) {
    const int after = double_event_count();
    ASSERT_GT(after, events_before);
    ASSERT_EQ(double_event(events_before).kind, EVENT_REDRAW);
    if (turn == opponent_of(mover)) {
        EXPECT_EQ(after - events_before, 1) << "nothing but the redraw";
    } else if (turn == mover) {
        ASSERT_EQ(after - events_before, 3);
        EXPECT_EQ(std::string(double_event(events_before + 1).text),
                  mover == BLACK ? WHITE_PASSES : BLACK_PASSES);
    }
}

TEST_F(MatchTest, TwoPeopleToTheEnd) {
    int black_passes = 0;
    int white_passes = 0;
    for (const uint32_t seed : {0u, 11u, 12u, 13u, 14u, 15u, 16u, 17u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        double_reset();
        double_set_dialog_ok(settings_buttons(HUMAN, WHITE, SECOND));  // black moves first
        handle_new_game();
        ASSERT_EQ(turn, BLACK);
        MatchGame game = {seed, false, after_move_of_two_people};

        play_match_to_the_end(&game);

        ASSERT_EQ(turn, NO_GAME);
        expect_a_complete_game(&black_passes, &white_passes);
        for (int i = 0; i < double_event_count(); ++i) {
            EXPECT_NE(double_event(i).kind, EVENT_TIMER_START);
        }
        EXPECT_FALSE(double_timer_running());
    }
    EXPECT_GT(black_passes, 0);
    EXPECT_GT(white_passes, 0);
    std::printf("passes in two-person games: black %d, white %d\n", black_passes, white_passes);
}

}  // namespace
