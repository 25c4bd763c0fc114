// Positions in the tests, written as diagrams and square names.
//
// A diagram is the notation sorakusu-engine reads: 64 characters, row 1 (the top) first and
// each row's columns 1-8 from left to right, written as eight literals of eight one under
// another. X is a black disc, O a white one, - an empty square. The tests also need marked
// squares, for which the engine's notation has no sign (its * is black and its . empty): +
// is an empty square that holds MARK.
//
// A square is named as in game records, column letter and row digit: "d3" is column 4,
// row 3, index 34.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/board.h"

constexpr char DIAGRAM_BLACK = 'X';
constexpr char DIAGRAM_WHITE = 'O';
constexpr char DIAGRAM_EMPTY = '-';
constexpr char DIAGRAM_MARK = '+';
constexpr char DIAGRAM_OTHER = '?';  // shown for a cell holding any other code, e.g. a score

// A board without discs, the start position, and the start with the marks of black or white.
extern const char EMPTY_DIAGRAM[];
extern const char START_DIAGRAM[];
extern const char START_BLACK_MARKS[];
extern const char START_WHITE_MARKS[];

// Sets all of b: the ring to EDGE and the 64 squares from the diagram. A diagram of the
// wrong length or with an unknown character fails the test and leaves every square empty.
void set_diagram(Board b, const char* diagram);
// The 64 squares of b as a diagram.
std::string diagram_of(const Board b);
// Every black disc of b becomes white and every white one black.
void swap_colours(Board b);

// Passes when actual holds exactly the cells of expected, ring included; otherwise shows both
// row by row, with the cells that differ.
::testing::AssertionResult boards_equal(const Board actual, const Board expected);
// Passes when b holds the diagram's squares inside an intact ring.
::testing::AssertionResult holds_diagram(const Board b, const char* diagram);
// Passes when every ring cell of b holds EDGE.
::testing::AssertionResult ring_intact(const Board b);

constexpr int SQUARE_NAME_LENGTH = 2;
// The index of a named square; a name that is not one fails the test and gives 0.
int square_named(const char* name);
std::string square_name(int index);
// The two characters of the square's name into name, without a terminating zero.
void write_square_name(int index, char* name);
inline int column_of(int index) {
    return index % BOARD_WIDTH;
}
inline int row_of(int index) {
    return index / BOARD_WIDTH;
}
// Puts a disc of colour on each square of names, a list such as "e4 d5" or "f5d6".
void place_discs(Board b, int colour, const char* names);
// The indices of the squares of names, in the order given.
std::vector<int> squares_named(const char* names);

// The marked squares of b, in index order (row by row). The array form allocates nothing.
int marked_squares(const Board b, int squares[PLAYABLE_SQUARES]);
std::vector<int> marked_squares(const Board b);
