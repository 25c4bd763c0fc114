// The computer's timed turn: each tick of the computer's timer during its turn plays its
// move, hands the turn back and applies the end test and the pass rule.
#include "match/computer_turn.h"

#include "cpu/computer_player.h"
#include "match/main_window.h"
#include "match/platform.h"
#include "match/turn_controller.h"
#include "rules/board.h"

void handle_computer_tick() {
    // Before the first game turn is NO_GAME and computer_colour NOT_SET_UP, both 0: no game.
    if (turn == NO_GAME || turn != computer_colour) {
        return;
    }
    mark_legal_moves(board, turn);
    computer_play(computer_colour);
    redraw_board();
    turn = static_cast<int8_t>(opponent_of(computer_colour));
    mark_legal_moves(board, turn);
    // After the end the timer is left running: its later ticks find no game and do nothing.
    if (check_game_over()) {
        return;
    }
    if (!has_marks(board)) {
        resolve_pass();
    }
    // After the human's pass the timer keeps running and the computer moves again.
    if (turn != computer_colour) {
        stop_computer_timer();
    }
}
