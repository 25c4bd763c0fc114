// Benchmarks of the engine: the computer's move over positions from whole games, marking,
// playing a move, and perft from the start position. Run with bench/run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>

#include "bench/game_records.h"
#include "cpu/computer_player.h"
#include "rules/board.h"
#include "rules/perft.h"

static CorpusPosition corpus[MAX_CORPUS_POSITIONS];
static int corpus_size = 0;

// One computer move: the position (marks included) is copied onto board, then played.
static void bm_computer_play(benchmark::State& state, const CorpusPosition* p) {
    for (auto _ : state) {
        copy_board_cells(p->cells, board);
        computer_play(p->colour);
        benchmark::DoNotOptimize(board);
    }
}

// The 100-byte copy that bm_computer_play and bm_play_move include in every iteration.
static void bm_board_copy(benchmark::State& state) {
    int next = 0;
    for (auto _ : state) {
        copy_board_cells(corpus[next].cells, board);
        benchmark::DoNotOptimize(board);
        next = next + 1 == corpus_size ? 0 : next + 1;
    }
}

// Marking the side to move, round robin over the corpus.
static void bm_mark_legal_moves(benchmark::State& state) {
    int next = 0;
    Board b;
    copy_board_cells(corpus[0].cells, b);
    for (auto _ : state) {
        mark_legal_moves(b, corpus[next].colour);
        benchmark::DoNotOptimize(b);
        next = next + 1 == corpus_size ? 0 : next + 1;
        copy_board_cells(corpus[next].cells, b);
    }
}

// Every legal move of every corpus position, played in turn on a fresh copy.
struct MoveCase {
    int8_t position;
    int8_t column;
    int8_t row;
};
constexpr int MAX_MOVE_CASES = MAX_CORPUS_POSITIONS * PLAYABLE_SQUARES;
static MoveCase move_cases[MAX_MOVE_CASES];
static int move_case_count = 0;

static void bm_play_move(benchmark::State& state) {
    int next = 0;
    Board b;
    for (auto _ : state) {
        const MoveCase& m = move_cases[next];
        copy_board_cells(corpus[m.position].cells, b);
        play_move(b, m.column, m.row, corpus[m.position].colour);
        benchmark::DoNotOptimize(b);
        next = next + 1 == move_case_count ? 0 : next + 1;
    }
}

// The published perft counts of Reversi from the start position.
static const uint64_t PERFT_START[] = {1, 4, 12, 56, 244, 1396, 8200, 55092, 390216};

static void bm_perft(benchmark::State& state) {
    int depth = static_cast<int>(state.range(0));
    Board start;
    set_start_position(start);
    uint64_t leaves = 0;
    for (auto _ : state) {
        leaves = perft(start, BLACK, depth);
        benchmark::DoNotOptimize(leaves);
    }
    if (leaves != PERFT_START[depth]) {
        state.SkipWithError("perft count differs from the published value");
    }
    state.counters["leaves"] = static_cast<double>(leaves);
    state.counters["leaves_per_s"] = benchmark::Counter(
        static_cast<double>(leaves), benchmark::Counter::kIsIterationInvariantRate);
}

int main(int argc, char** argv) {
    corpus_size = build_corpus(corpus, MAX_CORPUS_POSITIONS);
    for (int p = 0; p < corpus_size; ++p) {
        for (int i = 0; i < BOARD_CELLS; ++i) {
            if (corpus[p].cells[i] == MARK) {
                move_cases[move_case_count++] = {static_cast<int8_t>(p),
                                                 static_cast<int8_t>(i % BOARD_WIDTH),
                                                 static_cast<int8_t>(i / BOARD_WIDTH)};
            }
        }
    }
    for (int p = 0; p < corpus_size; ++p) {
        char name[96];
        std::snprintf(name, sizeof name, "computer_play/%.16s/%.31s", PHASE_NAMES[corpus[p].phase],
                      corpus[p].name);
        benchmark::RegisterBenchmark(name, bm_computer_play, &corpus[p]);
    }
    benchmark::RegisterBenchmark("board_copy", bm_board_copy);
    benchmark::RegisterBenchmark("mark_legal_moves", bm_mark_legal_moves);
    benchmark::RegisterBenchmark("play_move", bm_play_move);
    benchmark::RegisterBenchmark("perft", bm_perft)
        ->DenseRange(6, 8)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
