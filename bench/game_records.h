// Positions from whole games, for the benchmarks and the callgrind count.
#pragma once

#include <cstdint>

#include "rules/board.h"

enum GamePhase { OPENING, MIDDLE_GAME, ENDGAME, PHASE_COUNT };

struct CorpusPosition {
    char name[32];  // e.g. "g3-ply24"
    int phase;
    Board cells;    // the position with the legal moves of colour marked
    int8_t colour;  // the side to move
};

constexpr int MAX_CORPUS_POSITIONS = 128;

extern const char* const PHASE_NAMES[PHASE_COUNT];

// Replays the game records and fills out with the corpus positions; returns their number.
// Aborts with a message when a record holds an illegal move.
int build_corpus(CorpusPosition* out, int capacity);
