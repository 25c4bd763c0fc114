// The driver's own account of a game: what the program must do after each move, by the rules of
// the match, and the moves the driver plays as the human. It works on the engine's global
// board, which in the driver's process is the driver's private copy of the position.
//
// It is written apart from the program's match control (match/) on purpose: the end test, the
// pass rule, the texts and the order of what follows a move are stated here a second time, so
// that a fault there shows as a difference instead of being copied into the expectation. Only
// the rules (rules/) and the computer player (cpu/) are shared: the computer's choice of move
// is the engine's account to check the program against, not something to restate.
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

// Simulates the game for one seed from start; board is left at the final position.
GamePlan simulate_game(uint32_t seed, int human_colour, int first_turn, const Board start);
// Searches the seeds for a game from start that shows both kinds of pass notice (or at least
// one kind); board is left at start.
GamePlan plan_game(int human_colour, int first_turn, const Board start);

// What the program does by itself after an input, in order: the human's move, then the
// computer's answer and, while the human has to pass, its further moves, one per tick of its
// timer, whether the pass notices have been answered or not.
constexpr int TWO_PEOPLE = 0;  // the computer_colour of a game without a computer
constexpr int HUMAN_TICK = 0;  // the tick of the human's move

struct ChainStep {
    int mover;
    int square;
    int tick;  // HUMAN_TICK, or k for the computer's move on the k-th tick since its timer started
    Board position;  // board after the move
    AfterMove after;
};

struct Chain {
    int count;
    ChainStep steps[PLAYABLE_SQUARES];
};

// Plays the human's move at square on board, then the computer's moves that follow it.
void chain_human_move(Chain* chain, int square, int human_colour, int computer_colour);
// From the computer's turn on board (a new game in which it moves first): its moves.
void chain_computer_moves(Chain* chain, int computer_colour);

// A shortest two-person game from the start position, first_turn moving first, that ends with
// one colour wiped out: indices of the moves in moves[]; returns their number, 0 if none is
// found within max_moves.
int find_wipe_out(int first_turn, int max_moves, int* moves);

// "黒  %d個   白  %d個です。" with board's counts.
void count_text(wchar_t* text);
