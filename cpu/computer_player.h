// The computer player: one move ahead, a fixed scoring of every legal move.
#pragma once

#include <cstdint>

#include "rules/board.h"

// Copy of board (marks included) taken at the start of every computer move.
extern Board snapshot_board;
// Scratch board, reloaded from snapshot_board before each candidate is scored.
extern Board trial_board;
// Number of empty squares (marked or not) at the start of the computer's move.
extern int8_t empty_count;

// Plays colour's best-scoring marked move on board. board must hold colour's marks.
void computer_play(int colour);
void take_snapshot();
void load_trial_board();
// Leaves the candidate's final score in its own cell of board.
void score_candidate(int column, int row, int colour);
