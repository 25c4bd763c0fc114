// sorakusu-engine, the command-line front end to the engine:
//   choose [POSITION COLOUR]       scores and plays the computer's move in each position
//   perft DEPTH [POSITION COLOUR]  counts the leaf positions DEPTH moves ahead
//   --version, --help              the name and version, or the usage line
#pragma once

#include <cstdio>

constexpr int ENGINE_EXIT_OK = 0;
// Bad input, and a read or a write that failed: one line on err says which.
constexpr int ENGINE_EXIT_BAD_INPUT = 2;

// Runs one command; args are the command line after the program name. Positions come from
// the arguments or, for choose without any, one per line from in; in, out and err stand for
// standard input, output and error. A closed pipe on out ends the program by SIGPIPE unless
// the caller ignores that signal; then the failed write is reported like any other.
int run_engine(int count, const char* const* args, FILE* in, FILE* out, FILE* err);
