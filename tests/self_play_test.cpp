// Whole games of the computer against itself, from the start position, after a few openings
// and with handicap corners: every move leaves a clean, consistent board, the rules and the
// computer player allocate nothing, and each game is the one the computer has always played.
#include <gtest/gtest.h>

#include <string>

#include "cpu/computer_player.h"
#include "rules/board.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/board_diagram.h"
#include "tests/support/game_drivers.h"

namespace {

struct GameStart {
    const char* name;
    const char* opening;  // moves played before the computer takes over, black first
    int handicap_count;
    int handicap_colour;
    int first_to_move;
    const char* record;  // the computer's moves from then on
    int black;           // the final count
    int white;
};

void PrintTo(const GameStart& c, std::ostream* os) {
    *os << c.name;
}

int discs(const Board b) {
    const DiscCount count = count_discs(b);
    return count.black + count.white;
}

// One computer move, checked from every side the game relies on, without allocating while
// the checks pass: entry is the position the move was chosen in, with the mover's marks.
void check_move(const Board entry, int colour, int number) {
    ASSERT_TRUE(ring_intact(board)) << "board, move " << number;
    ASSERT_TRUE(ring_intact(snapshot_board)) << "snapshot_board, move " << number;
    ASSERT_TRUE(ring_intact(trial_board)) << "trial_board, move " << number;
    ASSERT_TRUE(boards_equal(snapshot_board, entry)) << "the snapshot, move " << number;

    // Every candidate reported, in the order of the selection pass: column 1-8, then row 1-8.
    int n = 0;
    for (int column = FIRST_LINE; column <= LAST_LINE; ++column) {
        for (int row = FIRST_LINE; row <= LAST_LINE; ++row) {
            if (entry[square_index(column, row)] != MARK) {
                continue;
            }
            ASSERT_LT(n, last_move_report.count) << "move " << number;
            EXPECT_EQ(last_move_report.candidates[n].column, column) << "move " << number;
            EXPECT_EQ(last_move_report.candidates[n].row, row) << "move " << number;
            ++n;
        }
    }
    EXPECT_EQ(n, last_move_report.count) << "move " << number;

    // No mark and no score left anywhere, and the chosen move as the rules play it.
    for (int i = 0; i < BOARD_CELLS; ++i) {
        if (is_playable_square(i)) {
            ASSERT_TRUE(board[i] == EMPTY || board[i] == BLACK || board[i] == WHITE)
                << "square " << square_name(i) << " holds " << +board[i] << ", move " << number;
        }
    }
    Board expected;
    copy_board_cells(entry, expected);
    play_move(expected, last_move_report.best.column, last_move_report.best.row, colour);
    ASSERT_TRUE(boards_equal(board, expected)) << "move " << number;
    EXPECT_EQ(discs(board), discs(entry) + 1) << "move " << number;
    const DiscCount before = count_discs(entry);
    const DiscCount after = count_discs(board);
    const int lost = colour == BLACK ? before.white - after.white : before.black - after.black;
    EXPECT_GE(lost, 1) << "a legal move flips at least one disc, move " << number;
}

class SelfPlay : public ::testing::TestWithParam<GameStart> {};

TEST_P(SelfPlay, EveryMoveLeavesACleanConsistentBoard) {
    const GameStart& start = GetParam();
    set_start_position(board);
    place_handicap_corners(board, start.handicap_count, start.handicap_colour);
    int colour = start.first_to_move;
    for (int i : squares_named(start.opening)) {
        mark_legal_moves(board, colour);
        ASSERT_EQ(board[i], MARK) << "opening move " << square_name(i);
        play_move(board, column_of(i), row_of(i), colour);
        colour = opponent_of(colour);
    }

    EngineGame game;
    start_counting_allocations();
    play_engine_game(colour, check_move, &game);
    const long allocations = stop_counting_allocations();
    if (HasFatalFailure()) {
        return;
    }

    EXPECT_EQ(allocations, 0) << "allocations while the game ran";
    EXPECT_EQ(std::string(game.record), start.record);
    const DiscCount final_count = count_discs(board);
    EXPECT_EQ(final_count.black, start.black);
    EXPECT_EQ(final_count.white, start.white);
    mark_legal_moves(board, BLACK);
    EXPECT_FALSE(has_marks(board));
    mark_legal_moves(board, WHITE);
    EXPECT_FALSE(has_marks(board));
}

// clang-format off
const GameStart GAMES[] = {
    {"FromTheStart", "", 0, BLACK, BLACK,
     "f5f6e6f4c3e7f7d7c7e8g4d6g7d8c6h3h4f8g6c4b4b3h2g5h6h8g8h5h7h1"
     "a3c2c5e3d2d3d1c8b6b5a5a4f3c1b1a6b8a8a7b7b2g3a2a1g2f2f1g1e1e2", 10, 54},
    {"WhiteMovesFirst", "", 0, BLACK, WHITE,
     "f4f3e3f5c6e2f2d2c2e1g5d3g2g3f1c1h3g1d1h6h5h4h1h2h7f6g7d6c7g4"
     "b1g6f7e6d7h8f8g8e7e8d8c8b8b7a8a7b6c5a6b5c3b3a3a4c4a5b4b2a1a2", 36, 28},
    {"Perpendicular", "f5d6", 0, BLACK, BLACK,
     "c3g5g6f3h5c4f6d3c7c2e3f2c6e6d7f7g2b6a6f4g8d8g4h6h7a5f1a7e8c5"
     "b7h4h3g7g3h1h8e2g1h2e1a8b5f8b1d1b3d2b8a3a4c1e7a1c8b4a2b2", 34, 30},
    {"Parallel", "f5f6", 0, BLACK, BLACK,
     "e6f4c3e7f7d7c7e8g4d6g7d8c6h3h4f8g6c4b4b3h2g5h6h8g8h5h7h1"
     "a3c2c5e3d2d3d1c8b6b5a5a4f3c1b1a6b8a8a7b7b2g3a2a1g2f2f1g1e1e2", 10, 54},
    {"Diagonal", "f5f4", 0, BLACK, BLACK,
     "f3f6d6d7f7g3g4h4h3f8h5f2e1f1g1h2h1g5e6g6g2e7e2e8d8c8g7h6h7h8"
     "g8e3c7c3d3c2d2c4b4b3a2d1c1b1b8a8b7c6c5a4", 55, 1},
    {"LongerPerpendicular", "f5d6c3d3c4", 0, BLACK, BLACK,
     "b3d7d8c7f3c2c1c6d2e8f8b4a5a4b7d1e1f4g5f2g3f6g2b5g7c5g6f7g4e2"
     "e7a8e6h1b1h6h7h4h5h8h2b8c8g1e3h3a6g8a3f1b2a7a2b6a1", 60, 4},
    {"LongerDiagonal", "f5f4e3f6d3", 0, BLACK, BLACK,
     "c2c3c6c1d2e1d1g6h6e2b2b4g5a1b1g7e6g4h8c4h5f7f1g1h7b3h4f3g3h3"
     "f8d6h2b7c5g8a8e8a3a2d8f2c7e7b5d7c8b8b6a4a5a6a7g2h1", 33, 31},
    {"EdgeEarly", "d3c5f6f5e6e3", 0, BLACK, BLACK,
     "g6f3c3d2e1c1b5b6g3c2b7a7d1f1b2b1f4b8a5h7g4e2f2h3h4h5g5h6g7g1"
     "c4e7g2d6f7b4e8d8d7h8g8c7f8a1c8h2a8c6h1b3a6a4a3a2", 37, 27},
    {"TwoCornersForWhite", "", 2, WHITE, BLACK,
     "f5f6e6f4c3e7f7d7c7e8g4b2d6f8d3b7c8c6b3g3f3c5h3e3b5b6d8c4e2a5"
     "a4f2b8h5h4e1d1f1a6h2b4c1b1g5g6h6d2a7g8h8g2h1g1c2a3a2g7h7", 20, 44},
    {"FourCornersForBlack", "", 4, BLACK, WHITE,
     "f4f3e3f5c6e2f2d2c2g1f6b2g3h3h2h4g2e6a2b7d3b1e7c5g4d7c4f1e1e8"
     "d6b3g5d1b5h5f8g7c3d8a3g6h6a5c1h7a6c7a4f7b6g8c8b8a7b4", 57, 7},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Games, SelfPlay, ::testing::ValuesIn(GAMES),
                         [](const ::testing::TestParamInfo<GameStart>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
