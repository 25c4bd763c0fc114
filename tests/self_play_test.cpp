// Whole games of the computer against itself, from the start position, after a few
// openings and with handicap corners, checking the board after every move.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "cpu/computer_player.h"
#include "rules/board.h"
#include "tools/position_text.h"

// Counts the allocations made through operator new while the engine runs: the rules and the
// computer player work on global boards and fixed tables and must make none.
static bool counting_allocations = false;
static long engine_allocations = 0;

static void* counted_allocation(std::size_t size) {
    if (counting_allocations) {
        ++engine_allocations;
    }
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}

void* operator new(std::size_t size) {
    return counted_allocation(size);
}
void* operator new[](std::size_t size) {
    return counted_allocation(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

struct GameStart {
    const char* name;
    const char* opening;  // moves as column letter and row digit, black first: "f5d6"
    int handicap_count;
    int handicap_colour;
    int first_to_move;
};

void PrintTo(const GameStart& c, std::ostream* os) {
    *os << c.name;
}

void expect_ring_intact(const Board b, const char* which) {
    for (int i = 0; i < BOARD_CELLS; ++i) {
        if (!is_playable_square(i)) {
            ASSERT_EQ(b[i], EDGE) << which << " ring cell " << i;
        }
    }
}

// Candidates in the order of the selection pass: column 1-8, then row 1-8.
std::vector<int> marked_in_scan_order(const Board b) {
    std::vector<int> marked;
    for (int column = FIRST_LINE; column <= LAST_LINE; ++column) {
        for (int row = FIRST_LINE; row <= LAST_LINE; ++row) {
            if (b[square_index(column, row)] == MARK) {
                marked.push_back(square_index(column, row));
            }
        }
    }
    return marked;
}

// One computer move on board for colour, which must have a legal move, checked from
// every side the game relies on.
void play_checked_move(int colour, int move_number) {
    SCOPED_TRACE("move " + std::to_string(move_number));
    Board entry;
    std::memcpy(entry, board, sizeof entry);
    mark_legal_moves(entry, colour);
    const std::vector<int> candidates = marked_in_scan_order(entry);
    const DiscCount before = count_discs(board);

    counting_allocations = true;
    mark_legal_moves(board, colour);
    computer_play(colour);
    counting_allocations = false;

    expect_ring_intact(board, "board");
    expect_ring_intact(snapshot_board, "snapshot_board");
    expect_ring_intact(trial_board, "trial_board");
    for (int i = 0; i < BOARD_CELLS; ++i) {
        if (is_playable_square(i)) {
            ASSERT_TRUE(board[i] == EMPTY || board[i] == BLACK || board[i] == WHITE)
                << "cell " << i << " holds " << +board[i];
        }
    }

    const MoveReport& report = last_move_report;
    ASSERT_EQ(report.count, static_cast<int>(candidates.size()));
    int8_t highest = report.candidates[0].score;
    int last_highest = 0;
    for (int n = 0; n < report.count; ++n) {
        EXPECT_EQ(square_index(report.candidates[n].column, report.candidates[n].row),
                  candidates[n]);
        if (report.candidates[n].score >= highest) {
            highest = report.candidates[n].score;
            last_highest = n;
        }
    }
    EXPECT_EQ(report.best.column, report.candidates[last_highest].column);
    EXPECT_EQ(report.best.row, report.candidates[last_highest].row);

    Board expected;
    std::memcpy(expected, entry, sizeof expected);
    play_move(expected, report.best.column, report.best.row, colour);
    ASSERT_EQ(std::memcmp(board, expected, sizeof expected), 0) << "the chosen move as played";

    const DiscCount after = count_discs(board);
    int empty = 0;
    for (int i = 0; i < BOARD_CELLS; ++i) {
        empty += is_playable_square(i) && board[i] == EMPTY;
    }
    EXPECT_EQ(after.black + after.white + empty, PLAYABLE_SQUARES);
    EXPECT_EQ(after.black + after.white, before.black + before.white + 1);
    int gained = colour == BLACK ? after.black - before.black : after.white - before.white;
    int lost = colour == BLACK ? before.white - after.white : before.black - after.black;
    EXPECT_GE(lost, 1) << "a legal move flips at least one disc";
    EXPECT_EQ(gained, lost + 1);
}

class SelfPlay : public ::testing::TestWithParam<GameStart> {};

TEST_P(SelfPlay, EveryMoveLeavesACleanConsistentBoard) {
    const GameStart& start = GetParam();
    engine_allocations = 0;
    load_start_position(board);
    place_handicap_corners(board, start.handicap_count, start.handicap_colour);

    int colour = start.first_to_move;
    for (const char* move = start.opening; *move != '\0'; move += 2) {
        int column = move[0] - 'a' + FIRST_LINE;
        int row = move[1] - '1' + FIRST_LINE;
        mark_legal_moves(board, colour);
        ASSERT_EQ(board[square_index(column, row)], MARK) << "opening move " << move[0] << move[1];
        play_move(board, column, row, colour);
        colour = opponent_of(colour);
    }

    int moves = 0;
    int passes = 0;
    while (passes < 2) {
        mark_legal_moves(board, colour);
        if (!has_marks(board)) {
            ++passes;
            colour = opponent_of(colour);
            continue;
        }
        passes = 0;
        ASSERT_NO_FATAL_FAILURE(play_checked_move(colour, ++moves));
        colour = opponent_of(colour);
        ASSERT_LE(moves, PLAYABLE_SQUARES) << "a game has at most 60 moves";
    }

    DiscCount final_count = count_discs(board);
    EXPECT_EQ(engine_allocations, 0) << "allocations while the engine ran";
    EXPECT_GT(moves, 0);
    EXPECT_LE(final_count.black + final_count.white, PLAYABLE_SQUARES);
    mark_legal_moves(board, BLACK);
    EXPECT_FALSE(has_marks(board));
    mark_legal_moves(board, WHITE);
    EXPECT_FALSE(has_marks(board));
}

INSTANTIATE_TEST_SUITE_P(
    Games, SelfPlay,
    ::testing::Values(GameStart{"FromTheStart", "", 0, BLACK, BLACK},
                      GameStart{"WhiteMovesFirst", "", 0, BLACK, WHITE},
                      GameStart{"Perpendicular", "f5d6", 0, BLACK, BLACK},
                      GameStart{"Parallel", "f5f6", 0, BLACK, BLACK},
                      GameStart{"Diagonal", "f5f4", 0, BLACK, BLACK},
                      GameStart{"LongerPerpendicular", "f5d6c3d3c4", 0, BLACK, BLACK},
                      GameStart{"LongerDiagonal", "f5f4e3f6d3", 0, BLACK, BLACK},
                      GameStart{"EdgeEarly", "d3c5f6f5e6e3", 0, BLACK, BLACK},
                      GameStart{"TwoCornersForWhite", "", 2, WHITE, BLACK},
                      GameStart{"FourCornersForBlack", "", 4, BLACK, WHITE}),
    [](const ::testing::TestParamInfo<GameStart>& info) { return std::string(info.param.name); });

}  // namespace
