// Plays the games whose records the benchmark corpus holds: the computer player against
// itself after a named opening, and against a seeded random opponent. Prints one record per
// line in the usual notation, so the corpus can be rebuilt or extended.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>

#include "cpu/computer_player.h"
#include "rules/board.h"

struct GamePlan {
    const char* opening;  // moves played first, as written
    int random_colour;    // the side that plays random legal moves, or 0 for none
    unsigned seed;
};

static const GamePlan PLANS[] = {
    {"f5d6c3d3c4", 0, 0},  // tiger
    {"f5d6c5f4e3", 0, 0},  // rose / cow line
    {"f5f6e6f4c3", 0, 0},  // buffalo
    {"f5f4", 0, 0},        // parallel
    {"f5", WHITE, 11},     //
    {"d3", BLACK, 23},     //
    {"c4", WHITE, 37},     //
    {"e6", BLACK, 41},     //
};

static int random_marked_index(const Board b, std::mt19937* rng) {
    int marked[PLAYABLE_SQUARES];
    int count = 0;
    for (int i = 0; i < BOARD_CELLS; ++i) {
        if (b[i] == MARK) {
            marked[count++] = i;
        }
    }
    return marked[std::uniform_int_distribution<int>(0, count - 1)(*rng)];
}

int main() {
    for (const GamePlan& plan : PLANS) {
        std::mt19937 rng(plan.seed);
        set_start_position(board);
        int side = BLACK;
        char record[2 * PLAYABLE_SQUARES + 1] = "";
        int ply = 0;
        for (;;) {
            mark_legal_moves(board, side);
            if (!has_marks(board)) {
                side = opponent_of(side);
                mark_legal_moves(board, side);
                if (!has_marks(board)) {
                    break;
                }
            }
            int index;
            if (2 * ply < static_cast<int>(std::strlen(plan.opening))) {
                const char* m = plan.opening + 2 * ply;
                index = square_index(m[0] - 'a' + 1, m[1] - '0');
                if (board[index] != MARK) {
                    std::fprintf(stderr, "opening %s: move %d is not legal\n", plan.opening,
                                 ply + 1);
                    return 1;
                }
                play_move(board, index % BOARD_WIDTH, index / BOARD_WIDTH, side);
            } else if (side == plan.random_colour) {
                index = random_marked_index(board, &rng);
                play_move(board, index % BOARD_WIDTH, index / BOARD_WIDTH, side);
            } else {
                Board before;
                copy_board_cells(board, before);
                computer_play(side);
                index = -1;
                for (int i = 0; i < BOARD_CELLS; ++i) {
                    if (before[i] == MARK && board[i] == side) {
                        index = i;
                    }
                }
            }
            record[2 * ply] = static_cast<char>('a' + index % BOARD_WIDTH - 1);
            record[2 * ply + 1] = static_cast<char>('0' + index / BOARD_WIDTH);
            record[2 * ply + 2] = '\0';
            ++ply;
            side = opponent_of(side);
        }
        DiscCount count = count_discs(board);
        std::printf("    \"%s\",  // %d-%d\n", record, count.black, count.white);
    }
    return 0;
}
