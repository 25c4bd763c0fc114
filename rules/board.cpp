/*
 * Carries out the rules by walking the flat board array in fixed index steps. mark_legal_moves
 * writes MARK into the board itself, has_marks looks for those marks, and play_move wipes them
 * before it places and flips. Marks therefore fit only the colour last marked and must be made
 * again when the turn changes. Both marking and flipping rely on the same enclosing test, and that
 * test relies on the ring being in place.
 */
#include "rules/board.h"

namespace {

// The start position inside the ring: the one picture of it, which the game board starts
// with and reset_board restores.
// clang-format off
const Board START_POSITION = {
    EDGE, EDGE,  EDGE,  EDGE,  EDGE,  EDGE,  EDGE,  EDGE,  EDGE,  EDGE,
    EDGE, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY, EDGE,
    EDGE, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY, EDGE,
    EDGE, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY, EDGE,
    EDGE, EMPTY, EMPTY, EMPTY, WHITE, BLACK, EMPTY, EMPTY, EMPTY, EDGE,
    EDGE, EMPTY, EMPTY, EMPTY, BLACK, WHITE, EMPTY, EMPTY, EMPTY, EDGE,
    EDGE, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY, EDGE,
    EDGE, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY, EDGE,
    EDGE, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY, EDGE,
    EDGE, EDGE,  EDGE,  EDGE,  EDGE,  EDGE,  EDGE,  EDGE,  EDGE,  EDGE,
};
// clang-format on

// The corners a handicap fills, in the order they are given.
constexpr int HANDICAP_CORNER_COUNT = 4;
constexpr int HANDICAP_CORNERS[HANDICAP_CORNER_COUNT] = {
    CORNER_TOP_LEFT,
    CORNER_BOTTOM_LEFT,
    CORNER_TOP_RIGHT,
    CORNER_BOTTOM_RIGHT,
};

bool is_colour(int code) {
    return code == BLACK || code == WHITE;
}

// True when a disc of own placed on index i would enclose a line of opposing discs in
// direction d. Every walk ends at the ring at the latest, so it never leaves the array.
bool encloses(const Board b, int i, int d, int own, int opp) {
    if (b[i + d] != opp) {
        return false;
    }
    // Starts at 2 because the neighbour is already known to be opposing. From index 11 with step
    // +1, k = 7 reaches 18, the last playable square of the row.
    for (int k = 2; k <= LONGEST_LINE; ++k) {
        int cell = b[i + k * d];
        if (cell == own) {
            return true;
        }
        // An empty square, a MARK or the ring breaks the line, so marks already written during a
        // marking pass do not alter later tests.
        if (cell != opp) {
            return false;
        }
    }
    return false;
}

}  // namespace

// Zero-filled until the initializer below gives it the ring and the start position; without the
// ring a walk could run on into the next row.
Board board;

namespace {

// Set before main runs: the first picture of the window shows the start position.
[[maybe_unused]] const bool board_holds_the_start_position = (set_start_position(board), true);

}  // namespace

int opponent_of(int colour) {
    return colour == BLACK ? WHITE : BLACK;
}

void clear_marks(Board b) {
    for (int row = FIRST_LINE; row <= LAST_LINE; ++row) {
        for (int column = FIRST_LINE; column <= LAST_LINE; ++column) {
            int i = square_index(column, row);
            if (b[i] == MARK) {
                b[i] = EMPTY;
            }
        }
    }
}

void mark_legal_moves(Board b, int colour) {
    clear_marks(b);
    // The old marks are gone by now, so a code that is no colour, such as 0, leaves a board
    // without legal moves.
    if (!is_colour(colour)) {
        return;
    }
    int own = colour;
    int opp = opponent_of(colour);
    for (int row = FIRST_LINE; row <= LAST_LINE; ++row) {
        for (int column = FIRST_LINE; column <= LAST_LINE; ++column) {
            int i = square_index(column, row);
            if (b[i] != EMPTY) {
                continue;
            }
            for (int d : DIRECTIONS) {
                if (encloses(b, i, d, own, opp)) {
                    b[i] = MARK;
                }
            }
        }
    }
}

bool has_marks(const Board b) {
    int marks = 0;
    for (int row = FIRST_LINE; row <= LAST_LINE; ++row) {
        for (int column = FIRST_LINE; column <= LAST_LINE; ++column) {
            if (b[square_index(column, row)] == MARK) {
                ++marks;
            }
        }
    }
    return marks != 0;
}

void play_move(Board b, int column, int row, int colour) {
    // The marks belong to the position before this move and would be stale after it. Legality is
    // not tested here: the caller picks a marked square.
    clear_marks(b);
    int i = square_index(column, row);
    b[i] = static_cast<int8_t>(colour);
    int own = colour;
    int opp = opponent_of(colour);
    for (int d : DIRECTIONS) {
        if (!encloses(b, i, d, own, opp)) {
            continue;
        }
        // Needs no bound, since encloses has found an own disc at the end of the run. In the start
        // position BLACK on 34 with step +10 flips 44 and stops at 54.
        for (int m = 1; b[i + m * d] == opp; ++m) {
            b[i + m * d] = static_cast<int8_t>(own);
        }
    }
}

DiscCount count_discs(const Board b) {
    DiscCount count = {0, 0};
    for (int row = FIRST_LINE; row <= LAST_LINE; ++row) {
        for (int column = FIRST_LINE; column <= LAST_LINE; ++column) {
            int cell = b[square_index(column, row)];
            if (cell == BLACK) {
                ++count.black;
            } else if (cell == WHITE) {
                ++count.white;
            }
        }
    }
    return count;
}

void reset_board(Board b) {
    for (int row = FIRST_LINE; row <= LAST_LINE; ++row) {
        for (int column = FIRST_LINE; column <= LAST_LINE; ++column) {
            const int i = square_index(column, row);
            b[i] = START_POSITION[i];
        }
    }
}

void set_start_position(Board b) {
    copy_board_cells(START_POSITION, b);
}

void copy_board_cells(const Board from, Board to) {
    for (int i = 0; i < BOARD_CELLS; ++i) {
        to[i] = from[i];
    }
}

// Overwrites whatever stands on the corners. A count of 2 fills 11 and 81; a count above 4 fills
// just the four, and zero or less fills none.
void place_handicap_corners(Board b, int count, int colour) {
    for (int n = 0; n < count && n < HANDICAP_CORNER_COUNT; ++n) {
        b[HANDICAP_CORNERS[n]] = static_cast<int8_t>(colour);
    }
}
