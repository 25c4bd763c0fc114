// The turn controller: human moves from clicks and keys, the hand-over of the turn, passes and
// the end of a game. Every message box is modal and timer ticks are handled inside it, so the
// steps are ordered to keep that harmless: the board is redrawn before any notice, and turn is
// already NO_GAME when a result message opens.
#include "match/turn_controller.h"

#include <cstdio>

#include "match/main_window.h"
#include "match/platform.h"
#include "rules/board.h"
#include "view/board_geometry.h"

int8_t turn = NO_GAME;
int8_t computer_colour = NOT_SET_UP;

namespace {

constexpr char GAME_MESSAGE_TITLE[] = "確認";
constexpr char BLACK_PASSES_TEXT[] = "黒は置くところがないのでパスです";
constexpr char WHITE_PASSES_TEXT[] = "白は置くところがないのでパスです";
constexpr char WHITE_PERFECT_WIN_TEXT[] = "白のパーフェクト勝ちです。";
constexpr char BLACK_PERFECT_WIN_TEXT[] = "黒のパーフェクト勝ちです。";
constexpr char COUNT_FORMAT[] = "黒  %d個   白  %d個です。";

// Room for the count text with two numbers of up to 64.
constexpr int COUNT_TEXT_SIZE = 64;

// Every game message has the same title.
void tell(const char* text) {
    show_game_message(text, GAME_MESSAGE_TITLE);
}

void show_count(DiscCount count) {
    char text[COUNT_TEXT_SIZE];
    std::snprintf(text, sizeof text, COUNT_FORMAT, count.black, count.white);
    tell(text);
}

// Squares that are not legal moves are ignored without a word: the legal moves are not shown.
bool try_human_move(int column, int row, int colour) {
    if (board[square_index(column, row)] != MARK) {
        return false;
    }
    play_move(board, column, row, colour);
    return true;
}

// Neither side can move.
void show_final_count() {
    const DiscCount count = count_discs(board);
    turn = NO_GAME;
    show_count(count);
}

}  // namespace

void handle_click(unsigned x, unsigned y) {
    int column = 0;
    int row = 0;
    if (square_at_point(x, y, &column, &row)) {
        handle_square(column, row);
        return;
    }
    begin_turn();
}

void handle_square(int column, int row) {
    if (!begin_turn()) {
        return;
    }
    if (!try_human_move(column, row, turn)) {
        return;
    }
    turn = static_cast<int8_t>(opponent_of(turn));
    mark_legal_moves(board, turn);
    redraw_board();
    if (!check_game_over()) {
        if (!has_marks(board)) {
            resolve_pass();
        }
    }
    if (turn == computer_colour) {
        start_computer_timer();
    }
}

bool begin_turn() {
    if (turn == NO_GAME || turn == computer_colour) {
        // On the computer's turn only its wait (re)starts.
        if (turn == computer_colour && turn != NO_GAME) {
            start_computer_timer();
        }
        return false;
    }
    mark_legal_moves(board, turn);
    return true;
}

bool check_game_over() {
    const DiscCount count = count_discs(board);
    // The wipe-out comes first: a full board of one colour is a perfect win, not a count.
    if (count.black == 0) {
        turn = NO_GAME;
        tell(WHITE_PERFECT_WIN_TEXT);
        return true;
    }
    if (count.white == 0) {
        turn = NO_GAME;
        tell(BLACK_PERFECT_WIN_TEXT);
        return true;
    }
    if (count.black + count.white == PLAYABLE_SQUARES) {
        turn = NO_GAME;
        show_count(count);
        return true;
    }
    return false;
}

void resolve_pass() {
    const int passing = turn;
    turn = static_cast<int8_t>(opponent_of(turn));
    mark_legal_moves(board, turn);
    if (has_marks(board)) {
        tell(passing == BLACK ? BLACK_PASSES_TEXT : WHITE_PASSES_TEXT);
        return;
    }
    show_final_count();
}
