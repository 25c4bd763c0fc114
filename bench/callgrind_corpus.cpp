// Plays the computer's move once in every corpus position (or those of one phase), for an
// exact instruction count under valgrind --tool=callgrind. Run with bench/callgrind.
#include <cstdio>
#include <cstring>

#include "bench/game_records.h"
#include "cpu/computer_player.h"

static CorpusPosition corpus[MAX_CORPUS_POSITIONS];

int main(int argc, char** argv) {
    int only_phase = PHASE_COUNT;  // every phase
    if (argc > 1) {
        for (int phase = 0; phase < PHASE_COUNT; ++phase) {
            if (std::strcmp(argv[1], PHASE_NAMES[phase]) == 0) {
                only_phase = phase;
            }
        }
        if (only_phase == PHASE_COUNT) {
            std::fprintf(stderr, "usage: %s [opening|middle|endgame]\n", argv[0]);
            return 2;
        }
    }
    int size = build_corpus(corpus, MAX_CORPUS_POSITIONS);
    int calls = 0;
    for (int p = 0; p < size; ++p) {
        if (only_phase != PHASE_COUNT && corpus[p].phase != only_phase) {
            continue;
        }
        copy_board_cells(corpus[p].cells, board);
        computer_play(corpus[p].colour);
        ++calls;
    }
    std::printf("computer_play calls: %d\n", calls);
    return 0;
}
