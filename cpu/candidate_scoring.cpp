// Scoring of one candidate move of the computer, in two phases: what the move itself is
// worth on board, then what the replies it leaves the opponent cost on trial_board. The
// running score lives in the candidate's own cell of board as a signed 8-bit value.
#include "cpu/computer_player.h"

namespace {

constexpr int BYTE_RANGE = 256;
constexpr int SIGNED_BYTE_LIMIT = 128;  // first value that no longer fits a signed byte

// A cell that lies outside the array holds no disc; it reads as the ring.
constexpr int8_t OUTSIDE_ARRAY = EDGE;

// With this many empty squares or fewer the distance terms change sign.
constexpr int ENDGAME_EMPTY_LIMIT = 10;
// The line terms look for their anchor from 2 up to 9 steps away.
constexpr int NEAREST_ANCHOR = 2;
constexpr int FARTHEST_ANCHOR = 9;
constexpr int FIRST_CHECK_WEIGHT = 3;  // the cell straight beyond the anchor
constexpr int OTHER_CHECK_WEIGHT = 2;  // each other neighbour of the anchor
// The line terms of the computer's own move add, those of an opponent's reply subtract.
constexpr int OWN_MOVE_SIGN = +1;
constexpr int REPLY_SIGN = -1;

constexpr int8_t OWN_CORNER_SCORE = 20;
constexpr int8_t CORNER_NEIGHBOUR_SCORE = 15;
constexpr int8_t PAIR_SCORE = 15;
constexpr int8_t CORNER_ALARM_SCORE = -100;
constexpr int8_t NO_REPLY_SCORE = 100;

// Rules that follow the addition of a positional value; a rule that fires replaces the
// score. C11 / C18: own disc on that corner gives OWN_CORNER_SCORE. X11 ... X88: own disc
// on that corner gives CORNER_NEIGHBOUR_SCORE. H_PAIR / V_PAIR: opponent discs on both
// sides, left and right / above and below, give PAIR_SCORE.
constexpr int NONE = 0;
constexpr int C11 = 1 << 0;
constexpr int C18 = 1 << 1;
constexpr int X11 = 1 << 2;
constexpr int X18 = 1 << 3;
constexpr int X81 = 1 << 4;
constexpr int X88 = 1 << 5;
constexpr int H_PAIR = 1 << 6;
constexpr int V_PAIR = 1 << 7;

// Rows 1-8 from the top, columns 1-8 from the left.
// clang-format off
constexpr int POSITIONAL_VALUES[LAST_LINE][LAST_LINE] = {
    { 80,   5,  10,   8,   8,  10,   5,  80},
    {  5, -30,   7,   0,   0,   7, -30,   5},
    { 10,   7,   7,   0,   0,   7,   7,  10},
    {  8,   0,   0,   0,   0,   0,   0,   8},
    {  8,   0,   0,   0,   0,   0,   0,   8},
    { 10,   7,   7,   0,   0,   7,   7,  10},
    {  5, -30,   7,   0,   0,   7, -30,   5},
    { 80,   5,  10,   8,   8,  10,   5,  80},
};

constexpr int POSITIONAL_RULES[LAST_LINE][LAST_LINE] = {
    {H_PAIR,       C11 | H_PAIR, H_PAIR, H_PAIR, H_PAIR, H_PAIR, C18 | H_PAIR, H_PAIR},
    {C11 | V_PAIR, X11,          NONE,   NONE,   NONE,   NONE,   X18,          C18 | V_PAIR},
    {V_PAIR,       NONE,         NONE,   NONE,   NONE,   NONE,   NONE,         V_PAIR},
    {V_PAIR,       NONE,         NONE,   NONE,   NONE,   NONE,   NONE,         V_PAIR},
    {V_PAIR,       NONE,         NONE,   NONE,   NONE,   NONE,   NONE,         V_PAIR},
    {V_PAIR,       NONE,         NONE,   NONE,   NONE,   NONE,   NONE,         V_PAIR},
    {V_PAIR,       X81,          NONE,   NONE,   NONE,   NONE,   X88,          V_PAIR},
    {H_PAIR,       H_PAIR,       H_PAIR, H_PAIR, H_PAIR, H_PAIR, H_PAIR,       H_PAIR},
};

// What a reply of the opponent on each square adds; a reply on a corner is the alarm.
constexpr int ALARM = SIGNED_BYTE_LIMIT;  // not an adjustment: marks the corners
constexpr int REPLY_SQUARE_VALUES[LAST_LINE][LAST_LINE] = {
    {ALARM,  5, -2, -1, -1, -2,  5, ALARM},
    {    5,  5, -2,  0,  0, -2,  5,     5},
    {   -3, -2, -2,  0,  0, -2, -2,    -3},
    {   -2,  0,  0,  0,  0,  0,  0,    -2},
    {   -2,  0,  0,  0,  0,  0,  0,    -2},
    {   -3, -2, -2,  0,  0, -2, -2,    -3},
    {    5,  5, -2,  0,  0, -2,  5,     5},
    {ALARM,  5, -2, -1, -1, -2,  5, ALARM},
};
// clang-format on

// A line term: its direction and the seven neighbours of the anchor it checks, as offsets
// from the anchor, in checking order. The first check is the cell straight beyond the
// anchor; the neighbour back towards the start of the walk is never checked.
constexpr int ANCHOR_CHECKS = 7;
struct LineTerm {
    int step;
    int checks[ANCHOR_CHECKS];
};

// The order of the directions here is the order the terms are applied in.
// clang-format off
constexpr LineTerm LINE_TERMS[DIRECTION_COUNT] = {
    {+10, {+10, +11,  +9,  +1,  -1,  -9, -11}},  // down
    { +1, { +1, +11,  -9, +10, -10,  +9, -11}},  // right
    {-10, {-10,  -9, -11,  +1,  -1, +11,  +9}},  // up
    { -1, { -1,  +9, -11, +10, -10, +11,  -9}},  // left
    {+11, {+11,  +1,  -9, +10,  +9,  -1, -10}},  // down-right
    { +9, { +9,  -1, -11, +10, +11,  +1, -10}},  // down-left
    { -9, { -9, -10, -11,  -1, +10,  +1, +11}},  // up-right
    {-11, {-11, -10,  -9,  +1,  -1,  +9, +10}},  // up-left
};
// clang-format on

// The line terms walk by index arithmetic alone and may leave the array; every read of
// theirs goes through here, so nothing outside the 100 cells is ever read.
int cell_at(const Board b, int index) {
    if (index < 0 || index >= BOARD_CELLS) {
        return OUTSIDE_ARRAY;
    }
    return b[index];
}

// Distance (2-9) of the first cell beyond start in direction step that holds wanted, or 0.
// Nothing else stops the walk: empty squares, the ring and the outside are passed over.
int anchor_distance(const Board b, int start, int step, int wanted) {
    for (int distance = NEAREST_ANCHOR; distance <= FARTHEST_ANCHOR; ++distance) {
        if (cell_at(b, start + distance * step) == wanted) {
            return distance;
        }
    }
    return 0;
}

void add_to_cell(int index, int delta) {
    board[index] = add_to_score(board[index], delta);
}

// The entry of one of the 8 x 8 tables above for a playable square.
int table_entry(const int table[LAST_LINE][LAST_LINE], int column, int row) {
    return table[row - FIRST_LINE][column - FIRST_LINE];
}

void apply_positional_step(int column, int row, int colour) {
    int c = square_index(column, row);
    int opp = opponent_of(colour);
    add_to_cell(c, table_entry(POSITIONAL_VALUES, column, row));

    const int rules = table_entry(POSITIONAL_RULES, column, row);
    struct CornerRule {
        int flag;
        int corner;
        int8_t score;
    };
    const CornerRule corner_rules[] = {
        {C11, CORNER_TOP_LEFT, OWN_CORNER_SCORE},
        {C18, CORNER_TOP_RIGHT, OWN_CORNER_SCORE},
        {X11, CORNER_TOP_LEFT, CORNER_NEIGHBOUR_SCORE},
        {X18, CORNER_TOP_RIGHT, CORNER_NEIGHBOUR_SCORE},
        {X81, CORNER_BOTTOM_LEFT, CORNER_NEIGHBOUR_SCORE},
        {X88, CORNER_BOTTOM_RIGHT, CORNER_NEIGHBOUR_SCORE},
    };
    for (const CornerRule& rule : corner_rules) {
        if ((rules & rule.flag) && board[rule.corner] == colour) {
            board[c] = rule.score;
        }
    }
    if ((rules & H_PAIR) && board[c - 1] == opp && board[c + 1] == opp) {
        board[c] = PAIR_SCORE;
    }
    if ((rules & V_PAIR) && board[c - BOARD_WIDTH] == opp && board[c + BOARD_WIDTH] == opp) {
        board[c] = PAIR_SCORE;
    }
}

// The line terms of a walk from start on b, added to the score in cell c. In each direction
// whose first cell holds a disc of near_colour, the first disc of the other colour 2-9 steps
// on is the anchor: its distance counts, and so does each check around it that holds a disc
// of near_colour. sign is OWN_MOVE_SIGN for the computer's move (near_colour is then the
// opponent's) and REPLY_SIGN for a reply (near_colour is the computer's); with few empty
// squares left the distance counts the other way.
void apply_line_terms(const Board b, int c, int start, int near_colour, int sign) {
    const int anchor_colour = opponent_of(near_colour);
    for (const LineTerm& term : LINE_TERMS) {
        if (cell_at(b, start + term.step) != near_colour) {
            continue;
        }
        int distance = anchor_distance(b, start, term.step, anchor_colour);
        if (distance == 0) {
            continue;
        }
        add_to_cell(c, sign * (empty_count > ENDGAME_EMPTY_LIMIT ? distance : -distance));
        // Read one check at a time: where b is board and a check is the candidate's own cell,
        // it sees the running score as it stands at that moment.
        int anchor = start + distance * term.step;
        for (int k = 0; k < ANCHOR_CHECKS; ++k) {
            if (cell_at(b, anchor + term.checks[k]) == near_colour) {
                add_to_cell(c, sign * (k == 0 ? FIRST_CHECK_WEIGHT : OTHER_CHECK_WEIGHT));
            }
        }
    }
}

// The second phase of score_candidate: plays the move on trial_board and judges the
// opponent's replies there, in the running score in the candidate's cell of board.
void score_opponent_replies(int column, int row, int colour) {
    int c = square_index(column, row);
    int opp = opponent_of(colour);
    clear_marks(trial_board);
    play_move(trial_board, column, row, colour);
    mark_legal_moves(trial_board, opp);

    bool reply_seen = false;
    for (int reply_column = FIRST_LINE; reply_column <= LAST_LINE; ++reply_column) {
        for (int reply_row = FIRST_LINE; reply_row <= LAST_LINE; ++reply_row) {
            int p = square_index(reply_column, reply_row);
            if (trial_board[p] != MARK) {
                continue;
            }
            reply_seen = true;
            int square_value = table_entry(REPLY_SQUARE_VALUES, reply_column, reply_row);
            if (square_value == ALARM) {
                board[c] = CORNER_ALARM_SCORE;
                return;
            }
            add_to_cell(c, square_value);
            // The lines of the computer's discs that the reply attacks, on trial_board.
            apply_line_terms(trial_board, c, p, colour, REPLY_SIGN);
        }
    }
    if (!reply_seen) {
        board[c] = NO_REPLY_SCORE;
    }
}

}  // namespace

int8_t add_to_score(int8_t score, int delta) {
    // Reduce into 0..255, then read the byte back as two's complement.
    int byte = ((score + delta) % BYTE_RANGE + BYTE_RANGE) % BYTE_RANGE;
    return static_cast<int8_t>(byte >= SIGNED_BYTE_LIMIT ? byte - BYTE_RANGE : byte);
}

void score_own_move(int column, int row, int colour) {
    const int c = square_index(column, row);
    apply_positional_step(column, row, colour);
    // The lines of the opponent's discs that the move reaches, on board.
    apply_line_terms(board, c, c, opponent_of(colour), OWN_MOVE_SIGN);
}

void score_candidate(int column, int row, int colour) {
    score_own_move(column, row, colour);
    score_opponent_replies(column, row, colour);
}
