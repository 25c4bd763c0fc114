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
#include "tests/support/board_diagram.h"

namespace {

using ::testing::ElementsAreArray;

// An earlier candidate's square and the score it was left holding.
struct ScoreCell {
    const char* square;
    int score;
};

// Black and white discs on the named squares of an otherwise empty board.
void build_position(Board b, const char* black, const char* white) {
    set_diagram(b, EMPTY_DIAGRAM);
    place_discs(b, BLACK, black);
    place_discs(b, WHITE, white);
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
    const char* black;  // squares of the black discs
    const char* white;
    std::vector<ScoreCell> earlier_scores;
    const char* candidate;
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
    const int candidate = square_named(c.candidate);
    build_position(board, c.black, c.white);
    mark_legal_moves(board, c.colour);
    board[candidate] = MARK;
    for (const ScoreCell& cell : c.earlier_scores) {
        board[square_named(cell.square)] = static_cast<int8_t>(cell.score);
    }
    Board before;
    copy_board_cells(board, before);
    empty_count = static_cast<int8_t>(c.empty_squares);

    score_own_move(column_of(candidate), row_of(candidate), c.colour);

    EXPECT_EQ(board[candidate], c.expected);
    before[candidate] = board[candidate];
    EXPECT_TRUE(boards_equal(board, before)) << "only the score cell changes";
}

const char START_BLACK[] = "e4 d5";
const char START_WHITE[] = "d4 e5";

const OwnMoveCase OWN_MOVE_CASES[] = {
    // Down: white below, the anchor two steps down, +2 for the white disc right of it.
    {"StartPositionManyEmpty", START_BLACK, START_WHITE, {}, "d3", BLACK, 60, 5},
    {"StartPositionElevenEmpty", START_BLACK, START_WHITE, {}, "d3", BLACK, 11, 5},
    {"StartPositionTenEmpty", START_BLACK, START_WHITE, {}, "d3", BLACK, 10, 1},
    {"TopLeftCorner", "", "", {}, "a1", BLACK, 30, 81},
    {"BottomRightCorner", "", "", {}, "h8", BLACK, 30, 81},
    {"XSquareOwnCorner", "a1", "", {}, "b2", BLACK, 30, 15},
    {"XSquareEmptyCorner", "", "", {}, "b2", BLACK, 30, -29},
    {"TopEdgeOwnCorner", "a1", "", {}, "b1", BLACK, 30, 20},
    {"TopEdgeEmptyCorner", "", "", {}, "b1", BLACK, 30, 6},
    {"TopEdgeBetweenOpponents", "", "a1 c1", {}, "b1", BLACK, 30, 15},
    {"LowerCornerGivesNoBonusFromAbove", "a8", "", {}, "a7", BLACK, 30, 6},
    {"LowerCornerGivesNoBonusFromTheSide", "a8", "", {}, "b8", BLACK, 30, 6},
    {"LeftEdgeOwnCorner", "a1", "", {}, "a2", BLACK, 30, 20},
    {"XSquareOwnCornerWhite", "", "a8", {}, "b7", WHITE, 30, 15},
    {"LeftEdgeBetweenOpponents", "", "a3 a5", {}, "a4", BLACK, 30, 15},
    {"GapBeforeTheAnchorFewEmpty", "d6", "d4", {}, "d3", BLACK, 5, -2},
    {"GapBeforeTheAnchorManyEmpty", "d6", "d4", {}, "d3", BLACK, 50, 4},
    // Right from g4: h4, the ring cells 49 and 50, then the anchor at a5.
    {"WalkWrapsIntoTheNextRow", "a5", "h4", {}, "g4", BLACK, 50, 5},
    // Up-right from d2: e1, the ring cell 6, then outside the array.
    {"WalkLeavesTheArray", "", "e1", {}, "d2", BLACK, 50, 1},
    {"EarlierScoreSixReadsAsWhite", "", "c1", {{"e1", 6}}, "d1", BLACK, 50, 15},
    {"EarlierScoreSevenReadsAsNothing", "", "c1", {{"e1", 7}}, "d1", BLACK, 50, 9},
    {"EarlierScoreFiveIsAnAnchor", "", "b4", {{"c4", 5}}, "a4", BLACK, 50, 11},
    {"EarlierScoreSevenIsNoAnchor", "", "b4", {{"c4", 7}}, "a4", BLACK, 50, 9},
    // 15 from X11; right: anchor a3 nine steps on (-9); the third check is the
    // candidate's own cell, which then holds 6, the code of WHITE (+2).
    {"OwnCellReadAtDistanceNineRightFewEmpty", "a1 a3", "c2", {}, "b2", BLACK, 10, 8},
    {"OwnCellReadAtDistanceNineRightManyEmpty", "a1 a3", "c2", {}, "b2", BLACK, 50, 24},
    // 8 from the table; down: anchor b5, -2, +3 +2 +2 +2 around it, giving 15; left:
    // anchor c2 nine steps on, -9 gives 6, and the second check, the candidate's own
    // cell, then reads as WHITE (+2).
    {"OwnCellReadAtDistanceNineLeftFewEmpty", "c2 b5", "a3 b4 a6 b6 c6 c5", {}, "b3", BLACK, 10, 8},
    {"OwnCellReadAtDistanceNineLeftManyEmpty",
     "c2 b5",
     "a3 b4 a6 b6 c6 c5",
     {},
     "b3",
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
    const char* black;
    const char* white;
    const char* candidate;
    int empty_squares;
    const char* replies;  // white's marks on trial_board afterwards
    int after_own_move;
    int expected;
};

void PrintTo(const CandidateCase& c, std::ostream* os) {
    *os << c.name;
}

class Candidate : public ::testing::TestWithParam<CandidateCase> {};

TEST_P(Candidate, LeavesTheExpectedScore) {
    const CandidateCase& c = GetParam();
    const int candidate = square_named(c.candidate);
    const int column = column_of(candidate);
    const int row = row_of(candidate);
    build_position(board, c.black, c.white);
    mark_legal_moves(board, BLACK);
    ASSERT_EQ(board[candidate], MARK) << "the candidate is a legal move";
    take_snapshot();
    load_trial_board();
    empty_count = static_cast<int8_t>(c.empty_squares);

    score_own_move(column, row, BLACK);
    EXPECT_EQ(board[candidate], c.after_own_move) << "after the move itself";
    board[candidate] = MARK;

    score_candidate(column, row, BLACK);
    EXPECT_EQ(board[candidate], c.expected);
    EXPECT_THAT(marked_squares(trial_board), ElementsAreArray(squares_named(c.replies)));
    EXPECT_EQ(trial_board[candidate], BLACK);
    board[candidate] = MARK;
    EXPECT_TRUE(boards_equal(board, snapshot_board)) << "board changes in the score cell only";
}

const CandidateCase CANDIDATE_CASES[] = {
    {"NoReplyManyEmpty", "e3", "e4", "e5", 30, "", 3, 100},
    {"NoReplyFewEmpty", "e3", "e4", "e5", 5, "", -1, 100},
    // Replies d3, d5, e2, then the corner h1.
    {"CornerAlarmAtTheEndOfTheScan", "e3 g2", "e4 e6 f3", "e5", 30, "h1 e2 d3 d5", 5, -100},
    // The same shape mirrored: the corner a1 is now the first reply of the scan, and the
    // replies after it, d2, e3 and e5, are not looked at.
    {"CornerAlarmAtTheStartOfTheScan", "d3 b2", "d4 d6 c3", "d5", 30, "a1 d2 e3 e5", 5, -100},
    // The only reply e2 anchors on e6 four steps down.
    {"OneLineTenEmpty", "e3", "e4 e6", "e5", 10, "e2", -1, 3},
    {"OneLineElevenEmpty", "e3", "e4 e6", "e5", 11, "e2", 3, -1},
    // -4 for the distance, -3 for e7 beyond the anchor, -2 for d6 beside it.
    {"BeyondAndBesideTheAnchor", "e5 e7 d6", "e4 e6 e8 c6", "e3", 30, "e2", 6, -3},
    // The reply d5: up to d3, and right past e5 and the empty f5 to g5.
    {"GapDoesNotStopTheSearchManyEmpty", "d4 e5 f8", "d3 g5 g8", "h8", 30, "d5", 83, 78},
    {"GapDoesNotStopTheSearchTenEmpty", "d4 e5 f8", "d3 g5 g8", "h8", 10, "d5", 79, 84},
    // The reply g3: down to g5, and right past the ring cells 39 and 40 to a4.
    {"SearchWrapsAcrossTheRingManyEmpty", "h3 g4 c8", "a4 g5 b8", "a8", 30, "g3", 83, 75},
    {"SearchWrapsAcrossTheRingFewEmpty", "h3 g4 c8", "a4 g5 b8", "a8", 5, "g3", 79, 83},
    // The reply d2: down to d4; up-right past e1 and the ring cell 6, then outside.
    {"SearchLeavesTheArray", "d3 e1 f8", "d4 g8", "h8", 5, "d2", 79, 81},
    {"TopEdgeReply", "c2 f8", "c3 g8", "h8", 5, "c1", 79, 79},
    {"LeftEdgeReply", "b3 f8", "c3 g8", "h8", 5, "a3", 79, 78},
};

INSTANTIATE_TEST_SUITE_P(Scoring, Candidate, ::testing::ValuesIn(CANDIDATE_CASES),
                         [](const ::testing::TestParamInfo<CandidateCase>& info) {
                             return std::string(info.param.name);
                         });

// ---------------------------------------------------------------------------------------
// Move selection.

struct SelectionCase {
    const char* name;
    std::vector<ScoreCell> scored;  // in any order
    const char* expected;
};

void PrintTo(const SelectionCase& c, std::ostream* os) {
    *os << c.name;
}

class SelectionPass : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(SelectionPass, TakesTheHighestSignedScoreAndTheLaterSquareOnATie) {
    const SelectionCase& c = GetParam();
    set_diagram(board, EMPTY_DIAGRAM);
    int32_t flags[BOARD_CELLS] = {};
    for (const ScoreCell& cell : c.scored) {
        board[square_named(cell.square)] = static_cast<int8_t>(cell.score);
        flags[square_named(cell.square)] = 1;
    }
    CandidateScore best = {0, 0, 0};
    ASSERT_TRUE(select_best_candidate(flags, &best));
    EXPECT_EQ(square_name(square_index(best.column, best.row)), c.expected);
    EXPECT_EQ(best.score, board[square_named(c.expected)]);
}

const SelectionCase SELECTION_CASES[] = {
    {"TieGoesToTheLaterColumn", {{"c4", 12}, {"f5", 12}, {"b2", 11}}, "f5"},
    {"ColumnDecidesBeforeRow", {{"d8", 7}, {"e1", 7}}, "e1"},
    {"TieWithinAColumnGoesToTheLaterRow", {{"b3", 0}, {"b6", 0}}, "b6"},
    {"MinusSevenBeatsMinusHundred", {{"a1", -100}, {"h8", -7}}, "h8"},
    {"MinusSevenBeatsMinusHundredBefore", {{"a1", -7}, {"h8", -100}}, "a1"},
    {"MaxBeatsMin", {{"a1", 127}, {"h8", -128}}, "a1"},
    {"MaxBeatsMinBefore", {{"a1", -128}, {"h8", 127}}, "h8"},
    {"LeastNegativeWhenAllAreNegative", {{"c2", -40}, {"d4", -2}, {"f7", -90}}, "d4"},
    {"ScoresThatLookLikeCellCodes", {{"a1", MARK}, {"a2", WHITE}, {"a3", EDGE}}, "a2"},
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

// The last computer move's candidates in the order scored, with their scores, and the move
// chosen: "c4 -15, d3 -15, e6 -15, f5 -15; f5".
std::string report_text() {
    std::string text;
    for (int n = 0; n < last_move_report.count; ++n) {
        const CandidateScore& c = last_move_report.candidates[n];
        text += (n == 0 ? "" : ", ") + square_name(square_index(c.column, c.row)) + " " +
                std::to_string(c.score);
    }
    if (last_move_report.count > 0) {
        text += "; " +
                square_name(square_index(last_move_report.best.column, last_move_report.best.row));
    }
    return text;
}

// Sets board to the diagram with colour's marks and returns that position on entry.
struct Entry {
    Board marked;
};

Entry enter(const char* diagram, int colour) {
    Entry entry;
    set_diagram(board, diagram);
    mark_legal_moves(board, colour);
    copy_board_cells(board, entry.marked);
    return entry;
}

TEST(ComputerPlay, WithoutAMarkedSquarePlaysNothingButRefreshesTheSnapshot) {
    const char* diagram =
        "OX------"
        "--------"
        "--------"
        "--------"
        "--------"
        "--------"
        "--------"
        "--------";
    Entry entry = enter(diagram, BLACK);
    ASSERT_FALSE(has_marks(board));
    std::memset(snapshot_board, WHITE, sizeof(Board));
    std::memset(trial_board, WHITE, sizeof(Board));
    empty_count = -1;

    computer_play(BLACK);

    EXPECT_TRUE(boards_equal(board, entry.marked));
    EXPECT_TRUE(boards_equal(snapshot_board, entry.marked));
    EXPECT_EQ(empty_count, 62);
    for (int i = 0; i < BOARD_CELLS; ++i) {
        EXPECT_EQ(trial_board[i], WHITE) << "trial_board untouched, cell " << i;
    }
    EXPECT_EQ(last_move_report.count, 0);
}

TEST(ComputerPlay, PlaysASingleMarkedSquareWhateverItsScore) {
    enter(
        "X-XX----"
        "XXXXOOOO"
        "XXXXO-O-"
        "XXOXOOO-"
        "XXXXOO--"
        "XXOXOO--"
        "XOOOOO--"
        "-OOOOO--",
        WHITE);

    computer_play(WHITE);

    EXPECT_EQ(report_text(), "b1 -100; b1");
    EXPECT_TRUE(holds_diagram(board,
                              "XOXX----"
                              "XOOXOOOO"
                              "XOXOO-O-"
                              "XOOXOOO-"
                              "XOXXOO--"
                              "XOOXOO--"
                              "XOOOOO--"
                              "-OOOOO--"));
}

// Black's four opening moves score alike; the last one in the scan is played.
TEST(ComputerPlay, ATieGoesToTheLastSquareOfTheScan) {
    enter(START_DIAGRAM, BLACK);
    computer_play(BLACK);
    EXPECT_EQ(report_text(), "c4 -15, d3 -15, e6 -15, f5 -15; f5");
    EXPECT_TRUE(holds_diagram(board,
                              "--------"
                              "--------"
                              "--------"
                              "---OX---"
                              "---XXX--"
                              "--------"
                              "--------"
                              "--------"));
}

TEST(ComputerPlay, CountsEmptySquaresMarkedOrNot) {
    enter(START_DIAGRAM, BLACK);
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

// Mid-game positions from computer games, black to move, and what the computer makes of
// them: each candidate's score, in the order scored, and the move chosen.
struct MidgameCase {
    const char* diagram;
    const char* report;
};

// clang-format off
const MidgameCase MIDGAME_CASES[] = {
    {"X-X-----"
     "XXXOOX-O"
     "XXXOO-O-"
     "XXOOOOO-"
     "XXXOOO--"
     "XOOXOO--"
     "-OOOOO--"
     "-OOOOO--",
     "a7 5, d1 -3, e1 -17, f1 -31, f3 -23, g5 -82, g6 -46, g7 -47, g8 -100, h4 -49; a7"},
    {"XOXX----"
     "XOOXOOOO"
     "XOXOO-O-"
     "XOOXOOO-"
     "XOXXOO--"
     "XOOXOO--"
     "XOOOOO--"
     "-OOOOO--",
     "a8 72, f1 -16, f3 5, g1 -6, g5 -61, g6 -35, g7 -100, g8 -100, h4 -47; a8"},
    {"XOOOO---"
     "XOOOOOOO"
     "XOOOO-O-"
     "XOOXOOO-"
     "XOXXOOO-"
     "XOXXXOX-"
     "XXOOOO--"
     "XOOOOO--",
     "f1 25, f3 22, g1 -60, g7 -100, g8 6, h3 5, h4 -32, h5 -25; f1"},
};
// clang-format on

void PrintTo(const MidgameCase& c, std::ostream* os) {
    *os << c.report;
}

class MidgameMove : public ::testing::TestWithParam<MidgameCase> {};

// Every candidate is scored from the position on entry, whatever trial_board held before.
TEST_P(MidgameMove, ScoresEveryCandidateAndPlaysTheBest) {
    Entry entry = enter(GetParam().diagram, BLACK);
    std::memset(trial_board, BLACK, sizeof(Board));  // whatever the last move left there

    computer_play(BLACK);

    EXPECT_EQ(report_text(), GetParam().report);
    EXPECT_TRUE(boards_equal(snapshot_board, entry.marked));
    // The chosen move played and flipped, every other candidate empty again: no mark, no score.
    Board expected;
    copy_board_cells(entry.marked, expected);
    clear_marks(expected);
    play_move(expected, last_move_report.best.column, last_move_report.best.row, BLACK);
    EXPECT_TRUE(boards_equal(board, expected));
}

INSTANTIATE_TEST_SUITE_P(MoveSelection, MidgameMove, ::testing::ValuesIn(MIDGAME_CASES));

// In the first mid-game position a7 is scored first and leaves 5, the code of BLACK. Scored
// later, g7 finds it as the anchor of its leftward line, six steps away across five white
// discs: +6 for the distance and +2 each for the white discs at b8 and b6 around it, so
// that g7 scores -47 in turn (above). Scored alone, with a7 still marked, that line adds
// nothing.
TEST(ComputerPlay, LaterCandidatesReadTheScoresOfEarlierOnes) {
    enter(MIDGAME_CASES[0].diagram, BLACK);
    take_snapshot();
    load_trial_board();
    empty_count = 20;  // the empty squares of the position
    const int g7 = square_named("g7");

    score_candidate(column_of(g7), row_of(g7), BLACK);

    EXPECT_EQ(board[g7], -57);
}

}  // namespace
