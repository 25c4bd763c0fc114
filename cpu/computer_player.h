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

// The first phase of score_candidate, for analysis and tests: values the move itself on
// board, in the running score in the candidate's cell of board. (The second plays it on
// trial_board and judges the opponent's replies.)
void score_own_move(int column, int row, int colour);

// Adds delta to a score with 8-bit two's-complement wrap-around: 126 + 3 gives -127.
int8_t add_to_score(int8_t score, int delta);

// One scored square of a computer move.
struct CandidateScore {
    int8_t column;
    int8_t row;
    int8_t score;
};

// What the last computer_play scored and chose, in the order of its selection pass
// (column 1-8, then row 1-8). count is 0 when colour had no marked square.
struct MoveReport {
    int count;
    CandidateScore candidates[PLAYABLE_SQUARES];
    CandidateScore best;
};
extern MoveReport last_move_report;

// The selection pass over the squares whose flag is set, reading their scores from board:
// the highest signed score wins and a later square (column, then row) wins a tie. False
// when no flag is set.
bool select_best_candidate(const int32_t flags[BOARD_CELLS], CandidateScore* best);
