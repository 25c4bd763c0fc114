/*
 * Plays whole games for the tests in two ways. A match game loops on the global turn, answering it
 * with a simulated click or by moving the double's clock, until turn becomes NO_GAME or a step
 * reports failure. It relies on match control having left the mover's marks on board. An engine
 * game goes round match control: it marks the moves itself and calls computer_play directly on the
 * same board.
 */
#include "tests/support/game_drivers.h"

#include <gtest/gtest.h>

#include "cpu/computer_player.h"
#include "match/turn_controller.h"
#include "tests/support/match_support.h"
#include "tests/support/platform_double.h"

namespace {

// One in this many steps of a person is a click that is not a move, when misclicks are on.
constexpr uint32_t MISCLICK_ONE_IN = 5;
// The pseudo-random choice: a linear congruential sequence, its high bits taken.
constexpr uint32_t LCG_MULTIPLIER = 1664525u;
constexpr uint32_t LCG_INCREMENT = 1013904223u;
constexpr int LCG_SHIFT = 16;

// Unsigned arithmetic wraps modulo 2^32 and the shift leaves 16 bits, 0 to 65535. From choice 1
// the state becomes 1015568748 and the result 15496: 15496 % 5 is 1, so no misclick, and with
// three marked squares 15496 % 3 picks index 1.
uint32_t next_choice(MatchGame* game) {
    game->choice = game->choice * LCG_MULTIPLIER + LCG_INCREMENT;
    return game->choice >> LCG_SHIFT;
}

int discs_on_board() {
    const DiscCount discs = count_discs(board);
    return discs.black + discs.white;
}

// A person's turn: a click on a marked square, perhaps after a click that is not a move.
bool person_step(MatchGame* game) {
    int marked[PLAYABLE_SQUARES];
    const int count = marked_squares(board, marked);
    if (count == 0) {
        ADD_FAILURE() << "a person is to move without a legal move";
        return false;
    }
    int pick = 0;
    if (game->choice != 0) {
        const uint32_t choice = next_choice(game);
        if (game->misclicks && choice % MISCLICK_ONE_IN == 0) {
            handle_click(0, 0);
        }
        pick = static_cast<int>(choice % static_cast<uint32_t>(count));
    }
    // The click can change turn, so the mover is read first. The event count is taken after a
    // misclick, whose events therefore lie before events_before.
    const int mover = turn;
    const int events_before = double_event_count();
    click_square(marked[pick]);
    if (game->after_person_move != nullptr) {
        game->after_person_move(mover, events_before);
    }
    // Only a fatal failure, such as a failed ASSERT in after_person_move, stops the game here; an
    // EXPECT lets it go on.
    return !::testing::Test::HasFatalFailure();
}

// The computer's turn: nothing until its tick is due, then its move.
bool computer_step() {
    if (!double_timer_running()) {
        ADD_FAILURE() << "the computer is to move but its timer is not running";
        return false;
    }
    const int events_before = double_event_count();
    const int discs_before = discs_on_board();
    // Stops 1 ms short of the due time, so that an early event can be told from the tick's own:
    // with 700 ms left it advances 699, then 1.
    double_advance_ms(double_timer_due_ms() - double_now_ms() - 1);
    if (double_event_count() != events_before) {
        ADD_FAILURE() << "something happened before the computer's tick";
        return false;
    }
    double_advance_ms(1);
    // Flipping discs keeps the total, so only a placed disc raises it.
    if (discs_on_board() <= discs_before) {
        ADD_FAILURE() << "the computer's tick placed no disc";
        return false;
    }
    return true;
}

}  // namespace

int play_match_to_the_end(MatchGame* game) {
    const int discs_at_start = discs_on_board();
    for (int step = 0; turn != NO_GAME; ++step) {
        if (step == MATCH_STEP_LIMIT) {
            ADD_FAILURE() << "the game did not end in " << MATCH_STEP_LIMIT << " steps";
            break;
        }
        const bool going_on = turn == computer_colour ? computer_step() : person_step(game);
        if (!going_on) {
            break;
        }
    }
    return discs_on_board() - discs_at_start;
}

void play_engine_game(int colour, void (*after_move)(const Board entry, int colour, int number),
                      EngineGame* game) {
    game->moves = 0;
    game->passes = 0;
    game->record[0] = '\0';
    int passes_in_a_row = 0;
    while (passes_in_a_row < 2) {
        mark_legal_moves(board, colour);
        if (!has_marks(board)) {
            // The two passes that end the game count as well: a game with one pass on the way
            // reports 3.
            ++game->passes;
            ++passes_in_a_row;
            colour = opponent_of(colour);
            continue;
        }
        passes_in_a_row = 0;
        // Checked before the name is written: move 60 fills record[118] and record[119] and puts
        // the zero in record[120], the last element.
        if (game->moves == MOST_MOVES) {
            ADD_FAILURE() << "a move after the board is full";
            return;
        }
        Board entry;
        // computer_play changes board, so the position for after_move is saved before it, marks
        // included.
        copy_board_cells(board, entry);
        computer_play(colour);
        const int chosen = square_index(last_move_report.best.column, last_move_report.best.row);
        char* name = game->record + SQUARE_NAME_LENGTH * game->moves;
        write_square_name(chosen, name);
        name[SQUARE_NAME_LENGTH] = '\0';
        ++game->moves;
        if (after_move != nullptr) {
            after_move(entry, colour, game->moves);
            if (::testing::Test::HasFatalFailure()) {
                return;
            }
        }
        colour = opponent_of(colour);
    }
}
