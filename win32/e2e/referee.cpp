/*
 * Plays games on the global board to work out what should follow each move. The simulated games
 * and the recorded chains share one pattern: place a disc, then call after_move, which marks the
 * next side's moves and decides between going on, a pass and the end. Those marks are what the
 * next move is chosen from, so marking has to come before choosing. The wipe-out search works on
 * copies of its own instead.
 */
#include "win32/e2e/referee.h"

#include <cstring>
#include <cwchar>

#include "cpu/computer_player.h"

namespace {

constexpr uint32_t GENERATOR_MULTIPLIER = 1103515245u;
constexpr uint32_t GENERATOR_INCREMENT = 12345u;
constexpr int GENERATOR_SHIFT = 16;
constexpr uint32_t SEEDS_TO_TRY = 2000;
constexpr int MAX_MOVES_IN_A_GAME = PLAYABLE_SQUARES;

const wchar_t* const BLACK_PASSES = L"黒は置くところがないのでパスです";
const wchar_t* const WHITE_PASSES = L"白は置くところがないのでパスです";
const wchar_t* const WHITE_WIPES_OUT = L"白のパーフェクト勝ちです。";
const wchar_t* const BLACK_WIPES_OUT = L"黒のパーフェクト勝ちです。";

void set_text(wchar_t* text, const wchar_t* value) {
    wcsncpy(text, value, MESSAGE_CAPACITY - 1);
    // wcsncpy writes no terminator when value fills the space.
    text[MESSAGE_CAPACITY - 1] = 0;
}

// Squares come out row by row. What a seed plays depends on that order, since each draw is an
// index into this list.
int marked_squares(const Board b, int* squares) {
    int count = 0;
    for (int row = FIRST_LINE; row <= LAST_LINE; row++) {
        for (int column = FIRST_LINE; column <= LAST_LINE; column++) {
            if (b[square_index(column, row)] == MARK) {
                squares[count++] = square_index(column, row);
            }
        }
    }
    return count;
}

// Depth-first search for a wipe-out without passes; path[] collects the moves.
bool search_wipe_out(const Board position, int colour, int depth, int max_depth, int* path) {
    // Each level marks its own copy and each candidate starts from that, so trying one move cannot
    // disturb the next. No marks means a pass would be needed, and the branch is given up.
    Board marked;
    memcpy(marked, position, sizeof marked);
    mark_legal_moves(marked, colour);
    int squares[PLAYABLE_SQUARES];
    int count = marked_squares(marked, squares);
    for (int i = 0; i < count; i++) {
        Board next;
        memcpy(next, marked, sizeof next);
        // An index is row times BOARD_WIDTH plus column, so the remainder is the column.
        play_move(next, squares[i] % BOARD_WIDTH, squares[i] / BOARD_WIDTH, colour);
        path[depth] = squares[i];
        DiscCount discs = count_discs(next);
        if (discs.black == 0 || discs.white == 0) {
            return true;
        }
        if (depth + 1 < max_depth &&
            search_wipe_out(next, opponent_of(colour), depth + 1, max_depth, path)) {
            return true;
        }
    }
    return false;
}

}  // namespace

void count_text(wchar_t* text) {
    DiscCount discs = count_discs(board);
    swprintf(text, MESSAGE_CAPACITY, L"黒  %d個   白  %d個です。", discs.black, discs.white);
}

AfterMove after_move(int mover) {
    AfterMove after = {};
    after.next_turn = opponent_of(mover);
    mark_legal_moves(board, after.next_turn);
    DiscCount discs = count_discs(board);
    // This comes before the look at the marks: a wiped-out board would otherwise reach the last
    // branch and get the plain count instead of its own text.
    if (discs.black == 0 || discs.white == 0 || discs.black + discs.white == PLAYABLE_SQUARES) {
        after.outcome = OUTCOME_GAME_OVER;
        if (discs.black == 0) {
            set_text(after.text, WHITE_WIPES_OUT);
        } else if (discs.white == 0) {
            set_text(after.text, BLACK_WIPES_OUT);
        } else {
            count_text(after.text);
        }
        return after;
    }
    if (has_marks(board)) {
        after.outcome = OUTCOME_GOES_ON;
        return after;
    }
    int passing = after.next_turn;
    after.next_turn = mover;
    // The other side has no move, so the board is marked again for the mover. If that gives no
    // marks either, neither side can move and the game ends with the count.
    mark_legal_moves(board, mover);
    if (has_marks(board)) {
        after.outcome = OUTCOME_PASS_NOTICE;
        set_text(after.text, passing == BLACK ? BLACK_PASSES : WHITE_PASSES);
    } else {
        after.outcome = OUTCOME_GAME_OVER;
        count_text(after.text);
    }
    return after;
}

int pick_human_move(uint32_t* generator) {
    int squares[PLAYABLE_SQUARES];
    int count = marked_squares(board, squares);
    if (count == 0) {
        return 0;
    }
    *generator = *generator * GENERATOR_MULTIPLIER + GENERATOR_INCREMENT;
    // The high bits are used because the low ones of such a generator repeat quickly. Seed 1
    // becomes 1103527590, which shifts down to 16838; with 4 marked squares that picks index 2.
    return squares[(*generator >> GENERATOR_SHIFT) % static_cast<uint32_t>(count)];
}

GamePlan simulate_game(uint32_t seed, int human_colour, int first_turn, const Board start) {
    GamePlan plan = {};
    plan.seed = seed;
    uint32_t generator = seed;
    memcpy(board, start, sizeof board);
    int turn = first_turn;
    int computer_colour = opponent_of(human_colour);
    for (int move = 0; move < MAX_MOVES_IN_A_GAME; move++) {
        // Needed for the first move; later on after_move has already left these marks.
        mark_legal_moves(board, turn);
        if (turn == human_colour) {
            int square = pick_human_move(&generator);
            play_move(board, square % BOARD_WIDTH, square / BOARD_WIDTH, turn);
            plan.human_moves++;
        } else {
            computer_play(computer_colour);
            plan.computer_moves++;
        }
        AfterMove after = after_move(turn);
        if (after.outcome == OUTCOME_GAME_OVER) {
            set_text(plan.result, after.text);
            break;
        }
        if (after.outcome == OUTCOME_PASS_NOTICE) {
            if (turn == human_colour) {
                plan.passes_of_computer++;
            } else {
                plan.passes_of_human++;
            }
        }
        turn = after.next_turn;
    }
    return plan;
}

GamePlan plan_game(int human_colour, int first_turn, const Board start) {
    GamePlan best = simulate_game(0, human_colour, first_turn, start);
    // Starting at -1 lets a game without passes count, and the strict comparison below keeps the
    // lowest seed among equals.
    int best_kinds = -1;
    for (uint32_t seed = 0; seed < SEEDS_TO_TRY; seed++) {
        GamePlan plan = simulate_game(seed, human_colour, first_turn, start);
        int kinds = (plan.passes_of_human > 0) + (plan.passes_of_computer > 0);
        if (kinds > best_kinds) {
            best = plan;
            best_kinds = kinds;
        }
        if (kinds == 2) {
            break;
        }
    }
    memcpy(board, start, sizeof board);
    return best;
}

namespace {

// The move must already be on the board and count must be set. after_move runs before the copy, so
// position includes the marks for the side that moves next.
ChainStep* add_step(Chain* chain, int mover, int square, int tick) {
    ChainStep* step = &chain->steps[chain->count++];
    step->mover = mover;
    step->square = square;
    step->tick = tick;
    step->after = after_move(mover);
    memcpy(step->position, board, sizeof board);
    return step;
}

}  // namespace

void chain_computer_moves(Chain* chain, int computer_colour) {
    for (int tick = 1; chain->count < PLAYABLE_SQUARES; tick++) {
        mark_legal_moves(board, computer_colour);
        computer_play(computer_colour);
        // The chosen square is read back from the engine's report, before another computer_play
        // can replace it.
        const CandidateScore& best = last_move_report.best;
        const ChainStep* step =
            add_step(chain, computer_colour, square_index(best.column, best.row), tick);
        // Only while the human has to pass does the computer's timer bring another move.
        if (step->after.outcome != OUTCOME_PASS_NOTICE) {
            return;
        }
    }
}

void chain_human_move(Chain* chain, int square, int human_colour, int computer_colour) {
    play_move(board, square % BOARD_WIDTH, square / BOARD_WIDTH, human_colour);
    const ChainStep* step = add_step(chain, human_colour, square, HUMAN_TICK);
    // After a pass notice it is the human's turn again, so the computer adds nothing.
    if (computer_colour != TWO_PEOPLE && step->after.outcome == OUTCOME_GOES_ON) {
        chain_computer_moves(chain, computer_colour);
    }
}

// Trying lengths in rising order makes the first hit a shortest one. moves needs room for
// max_moves entries and holds a result only when the return is above 0; the global board is left
// at the start position.
int find_wipe_out(int first_turn, int max_moves, int* moves) {
    Board start;
    reset_board(board);
    memcpy(start, board, sizeof start);
    for (int length = 1; length <= max_moves; length++) {
        if (search_wipe_out(start, first_turn, 0, length, moves)) {
            return length;
        }
    }
    return 0;
}
