// sorakusu-engine, the command-line front end to the engine:
//   choose [POSITION COLOUR]       scores and plays the computer's move in each position
//   perft DEPTH [POSITION COLOUR]  counts the leaf positions DEPTH moves ahead
#pragma once

#include <cstdio>

constexpr int ENGINE_EXIT_OK = 0;
constexpr int ENGINE_EXIT_BAD_INPUT = 2;

// Runs one command; args are the command line after the program name. Positions come from
// the arguments or, for choose without any, one per line from in.
int run_engine(int count, const char* const* args, FILE* in, FILE* out, FILE* err);
