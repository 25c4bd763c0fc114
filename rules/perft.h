// Counting the positions a number of moves ahead, to check the rules against the
// published figures.
#pragma once

#include <cstdint>

#include "rules/board.h"

// The deepest count a user can wait for: each ply costs 8-9 times the one before, and depth 11
// takes about 40 s in a Release build.
constexpr int PERFT_MAX_DEPTH = 11;

// Leaf positions depth moves ahead of position with colour to move. A forced pass counts
// as a move; a position where neither side can move is one leaf whatever depth is left.
// position's marks are ignored and it is not changed.
uint64_t perft(const Board position, int colour, int depth);
