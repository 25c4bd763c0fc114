// Whose turn it is, human moves from clicks and keys, passes and the end of a game.
#pragma once

#include <cstdint>

constexpr int8_t NO_GAME = 0;        // value of turn while no game runs
constexpr int8_t NO_COMPUTER = 100;  // computer_colour of a two-person game
constexpr int8_t NOT_SET_UP = 0;     // computer_colour before the first game
constexpr unsigned COMPUTER_DELAY_MS = 700;

// The colour to move, or NO_GAME.
extern int8_t turn;
// The computer's colour, NO_COMPUTER in a two-person game, NOT_SET_UP before the first game.
extern int8_t computer_colour;

// Left button down at client point (x, y): on a square it is handle_square of that square;
// beside the board it only begins the turn.
void handle_click(unsigned x, unsigned y);
// A person chooses the square in column, row (1-8), by a click on it or from the keyboard:
// begins the turn, then plays the square if it is one of the mover's legal moves.
void handle_square(int column, int row);
// The first step of every click and of a new game: on the computer's turn (re)starts its wait,
// on a person's turn marks the mover's legal moves and returns true; with no game, nothing.
bool begin_turn();
bool check_game_over();
void resolve_pass();
