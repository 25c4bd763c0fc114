// The board in words, for screen readers: the name of each square with what it holds, the
// sentence that tells a move, how a move is recognised by comparing two positions, and the
// words only a screen reader says where a sighted player sees what happened (or that nothing
// did), all in the voice of the move sentences. Words within a sentence are parted by blanks,
// never by 、 or 。, which speech synthesisers read out as punctuation.
#pragma once

#include "rules/board.h"

// The name of the board itself, a table of its squares.
constexpr char BOARD_NAME[] = "盤面";
// The table's cells count row by row from 0, each row from column 1; the board's lines count
// from FIRST_LINE.
constexpr int TABLE_SIDE = LAST_LINE - FIRST_LINE + 1;
constexpr int table_index(int column, int row) {
    return (row - FIRST_LINE) * TABLE_SIDE + (column - FIRST_LINE);
}
constexpr int table_column(int index) {
    return index % TABLE_SIDE + FIRST_LINE;
}
constexpr int table_row(int index) {
    return index / TABLE_SIDE + FIRST_LINE;
}
// Room for the longest square name, "8列8行 空き" (16 bytes of UTF-8), and its end.
constexpr int SQUARE_TEXT_CAPACITY = 32;
// Room for the longest announcement: a move's sentence with whose turn it is next,
// "白が8列8行に置きました 黒の番です" (48 bytes), or a new game's words, and its end.
constexpr int MOVE_TEXT_CAPACITY = 96;

// Space or Enter on a square that takes no disc (or while no move of the player's is due).
constexpr char ILLEGAL_MOVE_TEXT[] = "置けません";
// An arrow key at the board's edge: the cursor stays where it is.
constexpr char BOARD_EDGE_TEXT[] = "盤の端です";
// describe_new_game's player when two people play.
constexpr int TWO_PEOPLE = 0;

// "4列3行 黒", "4列3行 白" or "4列3行 空き": column first, then row, then what the square
// holds. A square marked as a legal move reads as empty: the names never tell the legal moves.
void describe_square(const Board b, int column, int row, char text[SQUARE_TEXT_CAPACITY]);

// "黒が4列3行に置きました" or "白が4列3行に置きました".
void describe_move(int colour, int column, int row, char text[MOVE_TEXT_CAPACITY]);

// Adds whose turn it is to a move's sentence, for a game of two people: "... 白の番です".
void tell_turn(int colour, char text[MOVE_TEXT_CAPACITY]);

// At a new game, who plays which colour and who moves first. Against the computer (player is
// the person's colour) "あなたは白 CPUは黒です あなたが先手です"; for two people (TWO_PEOPLE)
// "二人で対戦します 黒が先手です".
void describe_new_game(int player, int first, char text[MOVE_TEXT_CAPACITY]);

struct PlacedDisc {
    int column;
    int row;
    int colour;
};

// True when after is before plus one move: exactly one square that was empty (or marked)
// holds a disc now and no disc has gone. Then placed gets that square and the disc's colour.
// A new game in the middle of a game is no move (discs go), nor is a handicap of several
// corners; but one handicap corner on the start position looks like one, so a front end
// takes the position of a new game as its new starting point without comparing.
bool find_placed_disc(const Board before, const Board after, PlacedDisc* placed);

// What a redraw tells: when now is told plus one move, true with the move's sentence in text
// (text is left alone otherwise). Either way told becomes a copy of now, the position the next
// redraw is compared with.
bool tell_move(Board told, const Board now, char text[MOVE_TEXT_CAPACITY]);
