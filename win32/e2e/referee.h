// The driver's own account of a game: what the program must do after each move, by the rules of
// the match, and the moves the driver plays as the human. It works on the engine's global
// board, which in the driver's process is the driver's private copy of the position.
#pragma once

#include <cstdint>

#include "rules/board.h"

constexpr int OUTCOME_GOES_ON = 0;      // the other side moves next
constexpr int OUTCOME_PASS_NOTICE = 1;  // the other side must pass: notice, the mover again
constexpr int OUTCOME_GAME_OVER = 2;    // the result message; no game afterwards

constexpr int MESSAGE_CAPACITY = 64;

struct AfterMove {
    int outcome;
    int next_turn;                   // the colour to move next (unused after the end)
    wchar_t text[MESSAGE_CAPACITY];  // the pass notice or the result message
};

// After mover has played on board: the end test, then the pass rule. Leaves board marked for
// the side that moves next.
AfterMove after_move(int mover);

// The human's move: a marked square of board chosen by the state of a small generator, so that
// one seed always gives the same game. Returns the square's index, or 0 if none is marked.
int pick_human_move(uint32_t* generator);

// A game against the computer as the driver will play it, from the start position with turn
// first_turn, the human playing human_colour.
struct GamePlan {
    uint32_t seed;
    int human_moves;
    int computer_moves;
    int passes_of_human;     // notices shown after a computer move
    int passes_of_computer;  // notices shown after a human move
    wchar_t result[MESSAGE_CAPACITY];
};

// Simulates the game for one seed; board is left at the final position.
GamePlan simulate_game(uint32_t seed, int human_colour, int first_turn);
// Searches the seeds for a game that shows both kinds of pass notice (or at least one kind);
// board is left at the start position.
GamePlan plan_game(int human_colour, int first_turn);

// A shortest two-person game from the start position, first_turn moving first, that ends with
// one colour wiped out: indices of the moves in moves[]; returns their number, 0 if none is
// found within max_moves.
int find_wipe_out(int first_turn, int max_moves, int* moves);

// "黒  %d個   白  %d個です。" with board's counts.
void count_text(wchar_t* text);
