// The computer's move: score every marked square, take the best, play it.
#include "cpu/computer_player.h"

Board snapshot_board;
Board trial_board;
int8_t empty_count;
MoveReport last_move_report;

namespace {

// SCORED for every square scored during the current move. Needed because a scored cell
// holds its score, which may equal any cell code.
constexpr int32_t SCORED = 1;
int32_t candidate_flags[BOARD_CELLS];

int8_t count_empty_squares(const Board b) {
    int8_t count = 0;
    for (int row = FIRST_LINE; row <= LAST_LINE; ++row) {
        for (int column = FIRST_LINE; column <= LAST_LINE; ++column) {
            int cell = b[square_index(column, row)];
            if (cell == EMPTY || cell == MARK) {
                ++count;
            }
        }
    }
    return count;
}

void record_candidates(const int32_t flags[BOARD_CELLS]) {
    last_move_report.count = 0;
    for (int column = FIRST_LINE; column <= LAST_LINE; ++column) {
        for (int row = FIRST_LINE; row <= LAST_LINE; ++row) {
            int i = square_index(column, row);
            if (flags[i] != 0) {
                CandidateScore& entry = last_move_report.candidates[last_move_report.count++];
                entry.column = static_cast<int8_t>(column);
                entry.row = static_cast<int8_t>(row);
                entry.score = board[i];
            }
        }
    }
}

}  // namespace

void take_snapshot() {
    copy_board_cells(board, snapshot_board);
}

void load_trial_board() {
    copy_board_cells(snapshot_board, trial_board);
}

bool select_best_candidate(const int32_t flags[BOARD_CELLS], CandidateScore* best) {
    bool have_best = false;
    for (int column = FIRST_LINE; column <= LAST_LINE; ++column) {
        for (int row = FIRST_LINE; row <= LAST_LINE; ++row) {
            int i = square_index(column, row);
            if (flags[i] == 0) {
                continue;
            }
            // Greater or equal: among equal scores the last one in the scan wins.
            if (!have_best || board[i] >= best->score) {
                best->column = static_cast<int8_t>(column);
                best->row = static_cast<int8_t>(row);
                best->score = board[i];
                have_best = true;
            }
        }
    }
    return have_best;
}

void computer_play(int colour) {
    take_snapshot();
    empty_count = count_empty_squares(board);
    for (int32_t& flag : candidate_flags) {
        flag = 0;
    }
    bool found = false;
    last_move_report.count = 0;

    // Column by column. Squares ahead still hold MARK when reached, because scoring writes
    // only the candidate's own cell; squares behind hold their scores, which later
    // candidates read as they stand.
    for (int column = FIRST_LINE; column <= LAST_LINE; ++column) {
        for (int row = FIRST_LINE; row <= LAST_LINE; ++row) {
            int i = square_index(column, row);
            if (board[i] != MARK) {
                continue;
            }
            load_trial_board();
            score_candidate(column, row, colour);
            candidate_flags[i] = SCORED;
            found = true;
        }
    }
    if (!found) {
        return;
    }

    CandidateScore best = {0, 0, 0};
    select_best_candidate(candidate_flags, &best);
    record_candidates(candidate_flags);
    last_move_report.best = best;

    // Back to MARK first: play_move clears only cells that hold MARK, so a score left in
    // a square not chosen would stay on the board.
    for (int i = 0; i < BOARD_CELLS; ++i) {
        if (candidate_flags[i] == SCORED) {
            board[i] = MARK;
        }
    }
    play_move(board, best.column, best.row, colour);
}
