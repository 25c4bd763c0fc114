/*
 * Counts leaves by recursion, giving each move its own copy of the board so that nothing has to be
 * undone. From the start position at depth 1, BLACK has four marked moves, each returning 1, so
 * the result is 4.
 */
#include "rules/perft.h"

uint64_t perft(const Board position, int colour, int depth) {
    if (depth == 0) {
        return 1;
    }
    Board marked;
    copy_board_cells(position, marked);
    mark_legal_moves(marked, colour);
    int opp = opponent_of(colour);

    if (!has_marks(marked)) {
        Board reply;
        copy_board_cells(position, reply);
        mark_legal_moves(reply, opp);
        if (!has_marks(reply)) {
            return 1;  // the game is over
        }
        clear_marks(marked);
        return perft(marked, opp, depth - 1);  // the forced pass
    }

    uint64_t leaves = 0;
    for (int row = FIRST_LINE; row <= LAST_LINE; ++row) {
        for (int column = FIRST_LINE; column <= LAST_LINE; ++column) {
            if (marked[square_index(column, row)] != MARK) {
                continue;
            }
            Board child;
            // Copied afresh for each move: play_move clears the child's marks, while this loop
            // still needs those in marked.
            copy_board_cells(marked, child);
            play_move(child, column, row, colour);
            leaves += perft(child, opp, depth - 1);
        }
    }
    return leaves;
}
