// The board and the rules of Reversi: legal moves, playing and flipping, the start
// position, handicap corners and counting. Every operation works on the board it is given,
// so the same rules serve the game board and the computer's trial board.
#pragma once

#include <cstdint>

// Cell codes. Colours travel as the same codes.
constexpr int8_t EMPTY = 0;
constexpr int8_t MARK = 1;  // an empty square that is a legal move for the colour last marked
constexpr int8_t EDGE = 2;  // every cell of the border ring, always
constexpr int8_t BLACK = 5;
constexpr int8_t WHITE = 6;

// A 10 x 10 grid: rows and columns 1-8 are playable, row or column 0 or 9 is the ring.
constexpr int BOARD_WIDTH = 10;
constexpr int BOARD_CELLS = BOARD_WIDTH * BOARD_WIDTH;
constexpr int FIRST_LINE = 1;  // first playable row or column
constexpr int LAST_LINE = 8;   // last playable row or column
constexpr int PLAYABLE_SQUARES = 64;
constexpr int LONGEST_LINE = 7;  // a rule walk never goes further than 7 steps

typedef int8_t Board[BOARD_CELLS];

constexpr int square_index(int column, int row) {
    return row * BOARD_WIDTH + column;
}

// The four corners: 11, 18, 81 and 88.
constexpr int CORNER_TOP_LEFT = square_index(FIRST_LINE, FIRST_LINE);
constexpr int CORNER_TOP_RIGHT = square_index(LAST_LINE, FIRST_LINE);
constexpr int CORNER_BOTTOM_LEFT = square_index(FIRST_LINE, LAST_LINE);
constexpr int CORNER_BOTTOM_RIGHT = square_index(LAST_LINE, LAST_LINE);

// True for the 64 playable squares, false for the ring.
inline bool is_playable_square(int index) {
    int row = index / BOARD_WIDTH;
    int column = index % BOARD_WIDTH;
    return row >= FIRST_LINE && row <= LAST_LINE && column >= FIRST_LINE && column <= LAST_LINE;
}

// The eight index steps, in the order every rule walk tries them.
constexpr int DIRECTION_COUNT = 8;
constexpr int DIRECTIONS[DIRECTION_COUNT] = {
    +10,  // down
    -10,  // up
    +1,   // right
    -1,   // left
    +11,  // down-right
    -11,  // up-left
    +9,   // down-left
    -9,   // up-right
};

struct DiscCount {
    int black;
    int white;
};

// The game board. It holds the start position inside the ring from the program's start.
extern Board board;

int opponent_of(int colour);
void clear_marks(Board b);
void mark_legal_moves(Board b, int colour);
bool has_marks(const Board b);
void play_move(Board b, int column, int row, int colour);
DiscCount count_discs(const Board b);
// The 64 playable squares back to the start position; the ring is left as it is.
void reset_board(Board b);
// The whole board, ring included, set to the start position inside the ring.
void set_start_position(Board b);
// All 100 cells of from, marks and whatever else they hold, into to.
void copy_board_cells(const Board from, Board to);
void place_handicap_corners(Board b, int count, int colour);
