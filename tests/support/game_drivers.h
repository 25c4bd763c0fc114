// The two ways the tests play whole games. Neither allocates unless a check fails, so that the
// allocation counts around them see only the program.
//
// (The Windows end-to-end suite has a referee of its own, kept apart from these on purpose.)
#pragma once

#include <cstdint>

#include "rules/board.h"
#include "tests/support/board_diagram.h"

// A game through match control's entry points only, as people and the clock play it: on a
// person's turn a click on one of the marked squares, on the computer's turn the wait for its
// tick.
struct MatchGame {
    // Which marked square a person clicks: with 0 always the first in index order, otherwise
    // a pseudo-random one from this seed on.
    uint32_t choice;
    // Now and then a click at (0, 0), which is no move, before the move (never with choice 0).
    bool misclicks;
    // Called after each person's move with the mover and the number of events the double had
    // recorded before the click; may be null.
    void (*after_person_move)(int mover, int events_before);
};

// More steps than any game takes.
constexpr int MATCH_STEP_LIMIT = 1000;

// Plays the running game until it ends (turn is NO_GAME) and returns the moves made, that is
// the discs placed. Fails the test and stops when a person is to move without a legal move,
// when the computer is to move but its timer does not run, when anything happens before the
// computer's tick or its tick places no disc, and when the game lasts MATCH_STEP_LIMIT steps.
int play_match_to_the_end(MatchGame* game);

// The most moves a game has: one for each square empty at the start.
constexpr int START_DISCS = 4;
constexpr int MOST_MOVES = PLAYABLE_SQUARES - START_DISCS;
constexpr int RECORD_SIZE = SQUARE_NAME_LENGTH * MOST_MOVES + 1;

// A game of the computer against itself.
struct EngineGame {
    int moves;
    int passes;
    char record[RECORD_SIZE];  // the moves as square names, "f5d6c3..."
};

// The computer against itself on board from the position there, colour to move: each side in
// turn marks its moves and plays computer_play, a side without a move passes, and the game ends
// when neither side can move. after_move, if not null, is called after every move with the
// position the move was chosen in (the mover's marks included), the mover and the move's
// number from 1. Fails the test when the game is longer than the board allows.
void play_engine_game(int colour, void (*after_move)(const Board entry, int colour, int number),
                      EngineGame* game);
