#include "bench/game_records.h"

#include <cstdio>
#include <cstdlib>

const char* const PHASE_NAMES[PHASE_COUNT] = {"opening", "middle", "endgame"};

// Whole games in the usual notation (column a-h, row 1-8 from the top; black moves first; a
// pass is not written), as bench/record_games prints them: the first four are the computer
// player against itself after a named opening (tiger, rose, buffalo, parallel), the other
// four the computer player against a seeded random opponent.
static const char* const GAME_RECORDS[] = {
    "f5d6c3d3c4b3d7d8c7f3c2c1c6d2e8f8b4a5a4b7d1e1f4g5f2g3f6g2b5g7c5g6f7g4e2e7a8e6h1b1h6h7h4h5h8h2b8"
    "c8g1e3h3a6g8a3f1b2a7a2b6a1",  // final count 60-4
    "f5d6c5f4e3f6f3f2g5h4f1b4c7e7d7d2e2c4b6b5b3c3f7g2e6c6g1g4h6e8f8b8d8a6c1d3e1g6h5h7c2h3a4g8a5g3h8"
    "d1h1h2g7a3b2a7b7a8c8b1a1a2",  // final count 23-41
    "f5f6e6f4c3e7f7d7c7e8g4d6g7d8c6h3h4f8g6c4b4b3h2g5h6h8g8h5h7h1a3c2c5e3d2d3d1c8b6b5a5a4f3c1b1a6b8"
    "a8a7b7b2g3a2a1g2f2f1g1e1e2",  // final count 10-54
    "f5f4f3f6d6d7f7g3g4h4h3f8h5f2e1f1g1h2h1g5e6g6g2e7e2e8d8c8g7h6h7h8g8e3c7c3d3c2d2c4b4b3a2d1c1b1b8"
    "a8b7c6c5a4",  // final count 55-1
    "f5f4f3g4d3e2h4c6e3g5f6c3f2g6c5g7b3g2d6c2e1h3f7d2c4b2h5h7e7b6c1d7c7d8h6b1g1e6a6a7d1a5b5a4a1f1h1"
    "a3h8b4f8g8g3e8h2a2a8b8b7c8",  // final count 51-13
    "d3c3f5d2c2c1c4f6b1a1e6b2f7e3d1e1b3a3a2a4f2g3a5a6g1b5b4c5h4f3g2f4e2f1g5h1b6a7c6h3h2g4h5e7d7d8c7"
    "b7g7",  // final count 0-53
    "c4c5c6c3e3b5e6f6b6d3c2d7c7d6g7b4f7g6f5c8h5a6b7c1b2d2e8e7e2h7h8f4h6f1f8b1f3a7f2g1g2g4g5b3h4g3a4"
    "h3d8a2h1d1a1g8a8a5h2b8a3e1",  // final count 40-24
    "e6f6c4e7g7g6g5h8f7f8g8h7d8h5h6c3f5b4b2c5e8f3h4d7b6c6d3e3d6c2b3a7a4a5a6h3b5a3d2a1g3c8b1c1d1a2f4"
    "g4h2e1e2f1f2g1g2h1c7b7b8",  // final count 5-58
};
constexpr int GAME_COUNT = sizeof(GAME_RECORDS) / sizeof(GAME_RECORDS[0]);

// The plies after which a position is taken, and the phase it stands for.
struct Sample {
    int ply;
    int phase;
};
static const Sample SAMPLES[] = {
    {6, OPENING},      {10, OPENING},     {14, OPENING},  //
    {24, MIDDLE_GAME}, {30, MIDDLE_GAME}, {36, MIDDLE_GAME},
    {46, ENDGAME},     {50, ENDGAME},     {54, ENDGAME},
};
constexpr int SAMPLE_COUNT = sizeof(SAMPLES) / sizeof(SAMPLES[0]);

static void fail(int game, int ply, const char* what) {
    std::fprintf(stderr, "game record %d, move %d: %s\n", game + 1, ply + 1, what);
    std::abort();
}

// Plays the first plies moves of a record on b; colour is then the side to move, with its
// legal moves marked. Returns false when the game ended before that.
static bool replay(int game, int plies, Board b, int8_t* colour) {
    const char* moves = GAME_RECORDS[game];
    set_start_position(b);
    int side = BLACK;
    for (int ply = 0;; ++ply) {
        mark_legal_moves(b, side);
        if (!has_marks(b)) {
            side = opponent_of(side);
            mark_legal_moves(b, side);
            if (!has_marks(b)) {
                return false;  // neither side can move
            }
        }
        if (ply == plies) {
            *colour = static_cast<int8_t>(side);
            return true;
        }
        const char* move = moves + 2 * ply;
        if (move[0] == '\0') {
            return false;
        }
        int column = move[0] - 'a' + 1;
        int row = move[1] - '0';
        if (column < FIRST_LINE || column > LAST_LINE || row < FIRST_LINE || row > LAST_LINE) {
            fail(game, ply, "not a square");
        }
        if (b[square_index(column, row)] != MARK) {
            fail(game, ply, "not a legal move");
        }
        play_move(b, column, row, side);
        side = opponent_of(side);
    }
}

int build_corpus(CorpusPosition* out, int capacity) {
    int count = 0;
    for (int game = 0; game < GAME_COUNT; ++game) {
        for (int s = 0; s < SAMPLE_COUNT && count < capacity; ++s) {
            CorpusPosition* p = &out[count];
            if (!replay(game, SAMPLES[s].ply, p->cells, &p->colour)) {
                continue;
            }
            std::snprintf(p->name, sizeof p->name, "g%d-ply%d", game + 1, SAMPLES[s].ply);
            p->phase = SAMPLES[s].phase;
            ++count;
        }
    }
    return count;
}
