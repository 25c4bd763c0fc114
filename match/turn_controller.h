// Whose turn it is, human moves from clicks, passes and the end of a game.
#pragma once

#include <cstdint>

constexpr int8_t NO_GAME = 0;        // value of turn while no game runs
constexpr int8_t NO_COMPUTER = 100;  // computer_colour of a two-person game
constexpr int8_t NOT_SET_UP = 0;     // computer_colour before the first game
constexpr unsigned TIMER_COMPUTER = 100;
constexpr unsigned COMPUTER_DELAY_MS = 700;

// The colour to move, or NO_GAME.
extern int8_t turn;
// The computer's colour, NO_COMPUTER in a two-person game, NOT_SET_UP before the first game.
extern int8_t computer_colour;

// Left button down at client point (x, y).
void handle_click(unsigned x, unsigned y);
int try_human_move(unsigned x, unsigned y, int colour);
bool check_game_over();
void resolve_pass();
void show_final_count();
