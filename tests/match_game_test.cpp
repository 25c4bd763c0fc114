// Whole games played only through the program's entries: clicks, ticks of the double's clock
// and the new-game command.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "match/computer_turn.h"
#include "match/new_game.h"
#include "match/turn_controller.h"
#include "rules/board.h"
#include "tests/match_test_support.h"

namespace {

typedef std::vector<std::string> Record;

const std::string BLACK_PASSES = "黒は置くところがないのでパスです";
const std::string WHITE_PASSES = "白は置くところがないのでパスです";
const std::string BLACK_WINS_ALL = "黒のパーフェクト勝ちです。";
const std::string WHITE_WINS_ALL = "白のパーフェクト勝ちです。";

constexpr int MOVE_LIMIT = 200;  // far more clicks and ticks than any game needs

// Picks one of the marked squares: the first one for seed 0, else a pseudo-random one.
struct Chooser {
    uint32_t state;

    void click_a_mark() {
        int columns[PLAYABLE_SQUARES];
        int rows[PLAYABLE_SQUARES];
        int marks = 0;
        for (int row = FIRST_LINE; row <= LAST_LINE; ++row) {
            for (int column = FIRST_LINE; column <= LAST_LINE; ++column) {
                if (board[square_index(column, row)] == MARK) {
                    columns[marks] = column;
                    rows[marks] = row;
                    ++marks;
                }
            }
        }
        ASSERT_GT(marks, 0) << "a person is to move without a legal move";
        int pick = 0;
        if (state != 0) {
            state = state * 1664525u + 1013904223u;
            pick = static_cast<int>((state >> 16) % static_cast<uint32_t>(marks));
        }
        handle_click(centre_pixel(columns[pick]), centre_pixel(rows[pick]));
    }
};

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

TEST_F(MatchTest, PersonAgainstTheComputerToTheEnd) {
    int black_passes = 0;
    int white_passes = 0;
    for (const uint32_t seed : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        double_reset();
        double_set_message_box_open_ms(COMPUTER_DELAY_MS);
        SettingsButtons buttons = {};
        buttons.vs_cpu = true;
        buttons.colour_black = true;
        double_set_dialog_ok(buttons);
        handle_new_game();
        Chooser chooser = {seed};

        for (int step = 0; step < MOVE_LIMIT && turn != NO_GAME; ++step) {
            ASSERT_EQ(turn, BLACK);
            const int before = double_event_count();
            chooser.click_a_mark();
            ASSERT_GT(double_event_count(), before) << "a click on a mark did nothing";
            ASSERT_EQ(double_event(before).kind, EVENT_REDRAW);
            if (turn == WHITE) {
                ASSERT_EQ(double_event(double_event_count() - 1).kind, EVENT_TIMER_START);
                const long started = double_now_ms();
                double_advance_ms(COMPUTER_DELAY_MS - 1);
                ASSERT_EQ(turn, WHITE) << "the computer moved too early";
                double_advance_ms(1);
                ASSERT_NE(turn, WHITE) << "the computer did not move";
                EXPECT_GE(double_now_ms(), started + static_cast<long>(COMPUTER_DELAY_MS));
            }
        }
        ASSERT_EQ(turn, NO_GAME);
        expect_a_complete_game(&black_passes, &white_passes);
        expect_computer_moves_inside_black_pass_notices();

        // The final position stays; clicks and ticks do nothing until the next game.
        const std::vector<int8_t> final_position = board_cells();
        const int events = double_event_count();
        handle_click(centre_pixel(1), centre_pixel(1));
        double_advance_ms(5 * COMPUTER_DELAY_MS);
        handle_computer_tick();
        for (int i = events; i < double_event_count(); ++i) {
            EXPECT_EQ(double_event(i).kind, EVENT_TICK);
        }
        EXPECT_EQ(board_cells(), final_position);
    }
    // These games do reach the pass rule, for the person and for the computer.
    EXPECT_GT(black_passes, 0);
    EXPECT_GT(white_passes, 0);
    std::printf("passes against the computer: person %d, computer %d\n", black_passes,
                white_passes);
}

TEST_F(MatchTest, TwoPeopleToTheEnd) {
    int black_passes = 0;
    int white_passes = 0;
    for (const uint32_t seed : {0u, 11u, 12u, 13u, 14u, 15u, 16u, 17u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        double_reset();
        SettingsButtons buttons = {};
        buttons.second = true;  // 人間, 白, 後手: black moves first
        double_set_dialog_ok(buttons);
        handle_new_game();
        ASSERT_EQ(turn, BLACK);
        Chooser chooser = {seed};

        for (int step = 0; step < MOVE_LIMIT && turn != NO_GAME; ++step) {
            const int mover = turn;
            const int before = double_event_count();
            chooser.click_a_mark();
            const int after = double_event_count();
            ASSERT_GT(after, before);
            ASSERT_EQ(double_event(before).kind, EVENT_REDRAW);
            if (turn == opponent_of(mover)) {
                EXPECT_EQ(after - before, 1) << "nothing but the redraw";
            } else if (turn == mover) {
                // The other person had to pass.
                ASSERT_EQ(after - before, 3);
                EXPECT_EQ(std::string(double_event(before + 1).text),
                          mover == BLACK ? WHITE_PASSES : BLACK_PASSES);
            }
        }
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
