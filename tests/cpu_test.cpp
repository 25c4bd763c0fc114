// The computer player: the 8-bit score arithmetic, both scoring phases on worked
// positions with their exact scores, and the move selection around them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "cpu/computer_player.h"
#include "rules/board.h"
#include "tools/position_text.h"

namespace {

using ::testing::ElementsAreArray;

struct Square {
    int row;
    int column;
};

int index_of(Square s) {
    return square_index(s.column, s.row);
}

// An earlier candidate's cell and the score it was left holding.
struct ScoreCell {
    Square square;
    int score;
};

void build_position(Board b, const std::vector<Square>& black, const std::vector<Square>& white) {
    load_empty_board(b);
    for (Square s : black) {
        b[index_of(s)] = BLACK;
    }
    for (Square s : white) {
        b[index_of(s)] = WHITE;
    }
}

std::vector<int> marked_squares(const Board b) {
    std::vector<int> marked;
    for (int i = 0; i < BOARD_CELLS; ++i) {
        if (b[i] == MARK) {
            marked.push_back(i);
        }
    }
    return marked;
}

TEST(ScoreArithmetic, WrapsAtEightBitsWithoutClamping) {
    struct Case {
        int score;
        int delta;
        int expected;
    };
    const Case cases[] = {
        {1, 80, 81},     {126, 3, -127}, {-126, -5, 125}, {125, 7, -124},   {127, 1, -128},
        {-128, -1, 127}, {-29, 0, -29},  {5, -9, -4},     {100, 300, -112}, {0, -256, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(add_to_score(static_cast<int8_t>(c.score), c.delta), c.expected)
            << c.score << " + " << c.delta;
    }
}

// ---------------------------------------------------------------------------------------
// The move itself: the positional step and the line terms on board.

struct OwnMoveCase {
    const char* name;
    std::vector<Square> black;
    std::vector<Square> white;
    std::vector<ScoreCell> earlier_scores;
    Square candidate;
    int colour;
    int empty_squares;
    int expected;
};

void PrintTo(const OwnMoveCase& c, std::ostream* os) {
    *os << c.name;
}

class OwnMove : public ::testing::TestWithParam<OwnMoveCase> {};

TEST_P(OwnMove, LeavesTheExpectedScore) {
    const OwnMoveCase& c = GetParam();
    build_position(board, c.black, c.white);
    mark_legal_moves(board, c.colour);
    board[index_of(c.candidate)] = MARK;
    for (const ScoreCell& cell : c.earlier_scores) {
        board[index_of(cell.square)] = static_cast<int8_t>(cell.score);
    }
    Board before;
    std::memcpy(before, board, sizeof before);
    empty_count = static_cast<int8_t>(c.empty_squares);

    score_own_move(c.candidate.column, c.candidate.row, c.colour);

    EXPECT_EQ(board[index_of(c.candidate)], c.expected);
    before[index_of(c.candidate)] = board[index_of(c.candidate)];
    EXPECT_EQ(std::memcmp(before, board, sizeof before), 0) << "only the score cell changes";
}

const std::vector<Square> START_BLACK = {{4, 5}, {5, 4}};
const std::vector<Square> START_WHITE = {{4, 4}, {5, 5}};

const OwnMoveCase OWN_MOVE_CASES[] = {
    // Down: white below, the anchor two steps down, +2 for the white disc right of it.
    {"StartPositionManyEmpty", START_BLACK, START_WHITE, {}, {3, 4}, BLACK, 60, 5},
    {"StartPositionElevenEmpty", START_BLACK, START_WHITE, {}, {3, 4}, BLACK, 11, 5},
    {"StartPositionTenEmpty", START_BLACK, START_WHITE, {}, {3, 4}, BLACK, 10, 1},
    {"TopLeftCorner", {}, {}, {}, {1, 1}, BLACK, 30, 81},
    {"BottomRightCorner", {}, {}, {}, {8, 8}, BLACK, 30, 81},
    {"XSquareOwnCorner", {{1, 1}}, {}, {}, {2, 2}, BLACK, 30, 15},
    {"XSquareEmptyCorner", {}, {}, {}, {2, 2}, BLACK, 30, -29},
    {"TopEdgeOwnCorner", {{1, 1}}, {}, {}, {1, 2}, BLACK, 30, 20},
    {"TopEdgeEmptyCorner", {}, {}, {}, {1, 2}, BLACK, 30, 6},
    {"TopEdgeBetweenOpponents", {}, {{1, 1}, {1, 3}}, {}, {1, 2}, BLACK, 30, 15},
    {"LowerCornerGivesNoBonusFromAbove", {{8, 1}}, {}, {}, {7, 1}, BLACK, 30, 6},
    {"LowerCornerGivesNoBonusFromTheSide", {{8, 1}}, {}, {}, {8, 2}, BLACK, 30, 6},
    {"LeftEdgeOwnCorner", {{1, 1}}, {}, {}, {2, 1}, BLACK, 30, 20},
    {"XSquareOwnCornerWhite", {}, {{8, 1}}, {}, {7, 2}, WHITE, 30, 15},
    {"LeftEdgeBetweenOpponents", {}, {{3, 1}, {5, 1}}, {}, {4, 1}, BLACK, 30, 15},
    {"GapBeforeTheAnchorFewEmpty", {{6, 4}}, {{4, 4}}, {}, {3, 4}, BLACK, 5, -2},
    {"GapBeforeTheAnchorManyEmpty", {{6, 4}}, {{4, 4}}, {}, {3, 4}, BLACK, 50, 4},
    // Right from (4,7): (4,8), the ring cells 49 and 50, then the anchor at (5,1).
    {"WalkWrapsIntoTheNextRow", {{5, 1}}, {{4, 8}}, {}, {4, 7}, BLACK, 50, 5},
    // Up-right from (2,4): (1,5), the ring cell 6, then outside the array.
    {"WalkLeavesTheArray", {}, {{1, 5}}, {}, {2, 4}, BLACK, 50, 1},
    {"EarlierScoreSixReadsAsWhite", {}, {{1, 3}}, {{{1, 5}, 6}}, {1, 4}, BLACK, 50, 15},
    {"EarlierScoreSevenReadsAsNothing", {}, {{1, 3}}, {{{1, 5}, 7}}, {1, 4}, BLACK, 50, 9},
    {"EarlierScoreFiveIsAnAnchor", {}, {{4, 2}}, {{{4, 3}, 5}}, {4, 1}, BLACK, 50, 11},
    {"EarlierScoreSevenIsNoAnchor", {}, {{4, 2}}, {{{4, 3}, 7}}, {4, 1}, BLACK, 50, 9},
    // 15 from X11; right: anchor (3,1) nine steps on (-9); the third check is the
    // candidate's own cell, which then holds 6, the code of WHITE (+2).
    {"OwnCellReadAtDistanceNineRightFewEmpty",
     {{1, 1}, {3, 1}},
     {{2, 3}},
     {},
     {2, 2},
     BLACK,
     10,
     8},
    {"OwnCellReadAtDistanceNineRightManyEmpty",
     {{1, 1}, {3, 1}},
     {{2, 3}},
     {},
     {2, 2},
     BLACK,
     50,
     24},
    // 8 from the table; down: anchor (5,2), -2, +3 +2 +2 +2 around it, giving 15; left:
    // anchor (2,3) nine steps on, -9 gives 6, and the second check, the candidate's own
    // cell, then reads as WHITE (+2).
    {"OwnCellReadAtDistanceNineLeftFewEmpty",
     {{2, 3}, {5, 2}},
     {{3, 1}, {4, 2}, {6, 1}, {6, 2}, {6, 3}, {5, 3}},
     {},
     {3, 2},
     BLACK,
     10,
     8},
    {"OwnCellReadAtDistanceNineLeftManyEmpty",
     {{2, 3}, {5, 2}},
     {{3, 1}, {4, 2}, {6, 1}, {6, 2}, {6, 3}, {5, 3}},
     {},
     {3, 2},
     BLACK,
     50,
     28},
};

INSTANTIATE_TEST_SUITE_P(Scoring, OwnMove, ::testing::ValuesIn(OWN_MOVE_CASES),
                         [](const ::testing::TestParamInfo<OwnMoveCase>& info) {
                             return std::string(info.param.name);
                         });

// ---------------------------------------------------------------------------------------
// Both phases: the opponent's replies on trial_board.

struct CandidateCase {
    const char* name;
    std::vector<Square> black;
    std::vector<Square> white;
    Square candidate;
    int empty_squares;
    std::vector<int> replies;  // white's marks on trial_board afterwards
    int after_own_move;
    int expected;
};

void PrintTo(const CandidateCase& c, std::ostream* os) {
    *os << c.name;
}

class Candidate : public ::testing::TestWithParam<CandidateCase> {};

TEST_P(Candidate, LeavesTheExpectedScore) {
    const CandidateCase& c = GetParam();
    build_position(board, c.black, c.white);
    mark_legal_moves(board, BLACK);
    ASSERT_EQ(board[index_of(c.candidate)], MARK) << "the candidate is a legal move";
    take_snapshot();
    load_trial_board();
    empty_count = static_cast<int8_t>(c.empty_squares);

    score_own_move(c.candidate.column, c.candidate.row, BLACK);
    EXPECT_EQ(board[index_of(c.candidate)], c.after_own_move) << "after the move itself";
    board[index_of(c.candidate)] = MARK;

    score_candidate(c.candidate.column, c.candidate.row, BLACK);
    EXPECT_EQ(board[index_of(c.candidate)], c.expected);
    EXPECT_THAT(marked_squares(trial_board), ElementsAreArray(c.replies));
    EXPECT_EQ(trial_board[index_of(c.candidate)], BLACK);
    board[index_of(c.candidate)] = MARK;
    EXPECT_EQ(std::memcmp(board, snapshot_board, sizeof(Board)), 0)
        << "board changes in the score cell only";
}

const CandidateCase CANDIDATE_CASES[] = {
    {"NoReplyManyEmpty", {{3, 5}}, {{4, 5}}, {5, 5}, 30, {}, 3, 100},
    {"NoReplyFewEmpty", {{3, 5}}, {{4, 5}}, {5, 5}, 5, {}, -1, 100},
    // Replies (3,4), (5,4), (2,5), then the corner (1,8).
    {"CornerAlarmAtTheEndOfTheScan",
     {{3, 5}, {2, 7}},
     {{4, 5}, {6, 5}, {3, 6}},
     {5, 5},
     30,
     {18, 25, 34, 54},
     5,
     -100},
    // The same shape mirrored: the corner (1,1) is now the first reply of the scan, and the
    // replies after it, (2,4), (3,5) and (5,5), are not looked at.
    {"CornerAlarmAtTheStartOfTheScan",
     {{3, 4}, {2, 2}},
     {{4, 4}, {6, 4}, {3, 3}},
     {5, 4},
     30,
     {11, 24, 35, 55},
     5,
     -100},
    // The only reply (2,5) anchors on (6,5) four steps down.
    {"OneLineTenEmpty", {{3, 5}}, {{4, 5}, {6, 5}}, {5, 5}, 10, {25}, -1, 3},
    {"OneLineElevenEmpty", {{3, 5}}, {{4, 5}, {6, 5}}, {5, 5}, 11, {25}, 3, -1},
    // -4 for the distance, -3 for (7,5) beyond the anchor, -2 for (6,4) beside it.
    {"BeyondAndBesideTheAnchor",
     {{5, 5}, {7, 5}, {6, 4}},
     {{4, 5}, {6, 5}, {8, 5}, {6, 3}},
     {3, 5},
     30,
     {25},
     6,
     -3},
    // The reply (5,4): up to (3,4), and right past (5,5) and the empty (5,6) to (5,7).
    {"GapDoesNotStopTheSearchManyEmpty",
     {{4, 4}, {5, 5}, {8, 6}},
     {{3, 4}, {5, 7}, {8, 7}},
     {8, 8},
     30,
     {54},
     83,
     78},
    {"GapDoesNotStopTheSearchTenEmpty",
     {{4, 4}, {5, 5}, {8, 6}},
     {{3, 4}, {5, 7}, {8, 7}},
     {8, 8},
     10,
     {54},
     79,
     84},
    // The reply (3,7): down to (5,7), and right past the ring cells 39 and 40 to (4,1).
    {"SearchWrapsAcrossTheRingManyEmpty",
     {{3, 8}, {4, 7}, {8, 3}},
     {{4, 1}, {5, 7}, {8, 2}},
     {8, 1},
     30,
     {37},
     83,
     75},
    {"SearchWrapsAcrossTheRingFewEmpty",
     {{3, 8}, {4, 7}, {8, 3}},
     {{4, 1}, {5, 7}, {8, 2}},
     {8, 1},
     5,
     {37},
     79,
     83},
    // The reply (2,4): down to (4,4); up-right past (1,5) and the ring cell 6, then outside.
    {"SearchLeavesTheArray", {{3, 4}, {1, 5}, {8, 6}}, {{4, 4}, {8, 7}}, {8, 8}, 5, {24}, 79, 81},
    {"TopEdgeReply", {{2, 3}, {8, 6}}, {{3, 3}, {8, 7}}, {8, 8}, 5, {13}, 79, 79},
    {"LeftEdgeReply", {{3, 2}, {8, 6}}, {{3, 3}, {8, 7}}, {8, 8}, 5, {31}, 79, 78},
};

INSTANTIATE_TEST_SUITE_P(Scoring, Candidate, ::testing::ValuesIn(CANDIDATE_CASES),
                         [](const ::testing::TestParamInfo<CandidateCase>& info) {
                             return std::string(info.param.name);
                         });

// ---------------------------------------------------------------------------------------
// Move selection.

void load_position(Board b, const char* squares) {
    TextProblem problem;
    ASSERT_TRUE(parse_squares(TextSpan{squares, std::strlen(squares)}, b, &problem))
        << problem.text;
}

struct SelectionCase {
    const char* name;
    std::vector<ScoreCell> scored;  // in any order
    Square expected;
};

void PrintTo(const SelectionCase& c, std::ostream* os) {
    *os << c.name;
}

class SelectionPass : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(SelectionPass, TakesTheHighestSignedScoreAndTheLaterSquareOnATie) {
    const SelectionCase& c = GetParam();
    load_empty_board(board);
    int32_t flags[BOARD_CELLS] = {};
    for (const ScoreCell& cell : c.scored) {
        board[index_of(cell.square)] = static_cast<int8_t>(cell.score);
        flags[index_of(cell.square)] = 1;
    }
    CandidateScore best = {0, 0, 0};
    ASSERT_TRUE(select_best_candidate(flags, &best));
    EXPECT_EQ(best.column, c.expected.column);
    EXPECT_EQ(best.row, c.expected.row);
    EXPECT_EQ(best.score, board[index_of(c.expected)]);
}

const SelectionCase SELECTION_CASES[] = {
    {"TieGoesToTheLaterColumn", {{{4, 3}, 12}, {{5, 6}, 12}, {{2, 2}, 11}}, {5, 6}},
    {"ColumnDecidesBeforeRow", {{{8, 4}, 7}, {{1, 5}, 7}}, {1, 5}},
    {"TieWithinAColumnGoesToTheLaterRow", {{{3, 2}, 0}, {{6, 2}, 0}}, {6, 2}},
    {"MinusSevenBeatsMinusHundred", {{{1, 1}, -100}, {{8, 8}, -7}}, {8, 8}},
    {"MinusSevenBeatsMinusHundredBefore", {{{1, 1}, -7}, {{8, 8}, -100}}, {1, 1}},
    {"MaxBeatsMin", {{{1, 1}, 127}, {{8, 8}, -128}}, {1, 1}},
    {"MaxBeatsMinBefore", {{{1, 1}, -128}, {{8, 8}, 127}}, {8, 8}},
    {"LeastNegativeWhenAllAreNegative", {{{2, 3}, -40}, {{4, 4}, -2}, {{7, 6}, -90}}, {4, 4}},
    {"ScoresThatLookLikeCellCodes", {{{1, 1}, MARK}, {{2, 1}, WHITE}, {{3, 1}, EDGE}}, {2, 1}},
};

INSTANTIATE_TEST_SUITE_P(MoveSelection, SelectionPass, ::testing::ValuesIn(SELECTION_CASES),
                         [](const ::testing::TestParamInfo<SelectionCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(SelectionPassNone, FindsNothingWithoutFlags) {
    int32_t flags[BOARD_CELLS] = {};
    CandidateScore best = {0, 0, 0};
    EXPECT_FALSE(select_best_candidate(flags, &best));
}

const char START[] =
    "--------"
    "--------"
    "--------"
    "---OX---"
    "---XO---"
    "--------"
    "--------"
    "--------";

// Mid-game positions from computer games, black to move.
const char* const MIDGAME_POSITIONS[] = {
    "X-X-----"
    "XXXOOX-O"
    "XXXOO-O-"
    "XXOOOOO-"
    "XXXOOO--"
    "XOOXOO--"
    "-OOOOO--"
    "-OOOOO--",
    "XOXX----"
    "XOOXOOOO"
    "XOXOO-O-"
    "XOOXOOO-"
    "XOXXOO--"
    "XOOXOO--"
    "XOOOOO--"
    "-OOOOO--",
    "XOOOO---"
    "XOOOOOOO"
    "XOOOO-O-"
    "XOOXOOO-"
    "XOXXOOO-"
    "XOXXXOX-"
    "XXOOOO--"
    "XOOOOO--",
};

// The position on entry with colour's marks, kept to compare with after the move.
struct Entry {
    Board marked;
};

Entry enter(const char* squares, int colour) {
    Entry entry;
    load_position(board, squares);
    mark_legal_moves(board, colour);
    std::memcpy(entry.marked, board, sizeof(Board));
    return entry;
}

bool holds_piece_or_empty(int cell) {
    return cell == EMPTY || cell == BLACK || cell == WHITE;
}

TEST(ComputerPlay, WithoutAMarkedSquarePlaysNothingButRefreshesTheSnapshot) {
    const char* squares =
        "OX------"
        "--------"
        "--------"
        "--------"
        "--------"
        "--------"
        "--------"
        "--------";
    Entry entry = enter(squares, BLACK);
    ASSERT_FALSE(has_marks(board));
    std::memset(snapshot_board, WHITE, sizeof(Board));
    std::memset(trial_board, WHITE, sizeof(Board));
    empty_count = -1;

    computer_play(BLACK);

    EXPECT_EQ(std::memcmp(board, entry.marked, sizeof(Board)), 0);
    EXPECT_EQ(std::memcmp(snapshot_board, entry.marked, sizeof(Board)), 0);
    EXPECT_EQ(empty_count, 62);
    for (int i = 0; i < BOARD_CELLS; ++i) {
        EXPECT_EQ(trial_board[i], WHITE) << "trial_board untouched, cell " << i;
    }
    EXPECT_EQ(last_move_report.count, 0);
}

TEST(ComputerPlay, PlaysASingleMarkedSquareWhateverItsScore) {
    const char* squares =
        "X-XX----"
        "XXXXOOOO"
        "XXXXO-O-"
        "XXOXOOO-"
        "XXXXOO--"
        "XXOXOO--"
        "XOOOOO--"
        "-OOOOO--";
    Entry entry = enter(squares, WHITE);
    ASSERT_EQ(marked_squares(board).size(), 1u);
    int only = marked_squares(board)[0];

    computer_play(WHITE);

    ASSERT_EQ(last_move_report.count, 1);
    EXPECT_LT(last_move_report.candidates[0].score, 0);
    Board expected;
    std::memcpy(expected, entry.marked, sizeof(Board));
    play_move(expected, only % BOARD_WIDTH, only / BOARD_WIDTH, WHITE);
    EXPECT_EQ(std::memcmp(board, expected, sizeof(Board)), 0);
}

// Black's four opening moves score alike; the last one in the scan, (column 6, row 5), is
// played.
TEST(ComputerPlay, ATieGoesToTheLastSquareOfTheScan) {
    enter(START, BLACK);
    computer_play(BLACK);
    ASSERT_EQ(last_move_report.count, 4);
    const int expected_order[4][2] = {{3, 4}, {4, 3}, {5, 6}, {6, 5}};  // column, row
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(last_move_report.candidates[n].column, expected_order[n][0]);
        EXPECT_EQ(last_move_report.candidates[n].row, expected_order[n][1]);
        EXPECT_EQ(last_move_report.candidates[n].score, last_move_report.candidates[0].score);
    }
    EXPECT_EQ(board[square_index(6, 5)], BLACK);
    EXPECT_EQ(board[square_index(5, 5)], BLACK);
    EXPECT_EQ(count_discs(board).black, 4);
}

TEST(ComputerPlay, CountsEmptySquaresMarkedOrNot) {
    enter(START, BLACK);
    computer_play(BLACK);
    EXPECT_EQ(empty_count, 60);

    mark_legal_moves(board, WHITE);
    computer_play(WHITE);
    EXPECT_EQ(empty_count, 59);
    mark_legal_moves(board, BLACK);
    computer_play(BLACK);
    EXPECT_EQ(empty_count, 58);

    enter(
        "-XXX---O"
        "--XX---O"
        "XXOXXX-O"
        "XOOXXXXO"
        "XOXXXXXO"
        "XOOXXXXX"
        "XOOOOOXX"
        "OOOOOOOO",
        BLACK);
    ASSERT_FALSE(marked_squares(board).empty());
    computer_play(BLACK);
    EXPECT_EQ(empty_count, 10);
}

class MidgameMove : public ::testing::TestWithParam<const char*> {};

TEST_P(MidgameMove, LeavesTheChosenMoveAndNoMarkOrScore) {
    Entry entry = enter(GetParam(), BLACK);
    std::vector<int> candidates = marked_squares(board);
    ASSERT_GE(candidates.size(), 2u);

    computer_play(BLACK);

    int chosen = square_index(last_move_report.best.column, last_move_report.best.row);
    EXPECT_EQ(std::memcmp(snapshot_board, entry.marked, sizeof(Board)), 0);
    for (int i = 0; i < BOARD_CELLS; ++i) {
        if (is_playable_square(i)) {
            EXPECT_TRUE(holds_piece_or_empty(board[i])) << "cell " << i << " holds " << +board[i];
        } else {
            EXPECT_EQ(board[i], EDGE);
        }
    }
    for (int i : candidates) {
        EXPECT_EQ(board[i], i == chosen ? BLACK : EMPTY) << "candidate " << i;
    }
    Board expected;
    std::memcpy(expected, entry.marked, sizeof(Board));
    play_move(expected, last_move_report.best.column, last_move_report.best.row, BLACK);
    EXPECT_EQ(std::memcmp(board, expected, sizeof(Board)), 0) << "the flips of the chosen move";
}

// Scores every candidate again on its own: board holds the entry position with the scores
// of the candidates before it in their cells, and trial_board is freshly loaded. Equal
// scores show that every candidate started from the unchanged position.
TEST_P(MidgameMove, EveryCandidateIsScoredFromTheUnchangedPosition) {
    Entry entry = enter(GetParam(), BLACK);
    std::memset(trial_board, BLACK, sizeof(Board));  // whatever the last move left there
    computer_play(BLACK);
    const MoveReport report = last_move_report;
    const int8_t count_of_move = empty_count;

    ASSERT_GE(report.count, 2);
    for (int k = 0; k < report.count; ++k) {
        std::memcpy(board, entry.marked, sizeof(Board));
        for (int j = 0; j < k; ++j) {
            const CandidateScore& earlier = report.candidates[j];
            board[square_index(earlier.column, earlier.row)] = earlier.score;
        }
        std::memcpy(snapshot_board, entry.marked, sizeof(Board));
        load_trial_board();
        empty_count = count_of_move;
        const CandidateScore& c = report.candidates[k];
        score_candidate(c.column, c.row, BLACK);
        EXPECT_EQ(board[square_index(c.column, c.row)], c.score)
            << "candidate column " << +c.column << " row " << +c.row;
    }
}

INSTANTIATE_TEST_SUITE_P(MoveSelection, MidgameMove, ::testing::ValuesIn(MIDGAME_POSITIONS));

// (column 1, row 7) is scored first and leaves 5, the code of BLACK. Scored later,
// (column 7, row 7) finds it as the anchor of its leftward line, six steps away across
// five white discs: +6 for the distance and +2 each for the white discs at (8,2) and
// (6,2) around it. Scored with a MARK there instead, that line adds nothing.
TEST(ComputerPlay, LaterCandidatesReadTheScoresOfEarlierOnes) {
    Entry entry = enter(MIDGAME_POSITIONS[0], BLACK);
    computer_play(BLACK);
    const MoveReport report = last_move_report;
    ASSERT_EQ(report.candidates[0].column, 1);
    ASSERT_EQ(report.candidates[0].row, 7);
    ASSERT_EQ(report.candidates[0].score, BLACK);
    int in_turn = 0;
    for (int n = 0; n < report.count; ++n) {
        if (report.candidates[n].column == 7 && report.candidates[n].row == 7) {
            in_turn = report.candidates[n].score;
        }
    }

    const int8_t count_of_move = empty_count;
    std::memcpy(board, entry.marked, sizeof(Board));
    take_snapshot();
    load_trial_board();
    empty_count = count_of_move;
    score_candidate(7, 7, BLACK);
    EXPECT_EQ(in_turn, board[square_index(7, 7)] + 10);
}

}  // namespace
