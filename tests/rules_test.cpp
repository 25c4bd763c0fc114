// The rules: marking legal moves, playing and flipping, the start position, handicap
// corners and counting, and perft from the start position against the published figures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "rules/board.h"
#include "rules/perft.h"
#include "tests/support/board_diagram.h"

namespace {

using ::testing::ElementsAreArray;

// Each diagram is one string of 64 characters joined from eight literals, row 1 first and column 1
// at the left: X is a black disc, O a white one, - an empty square. The start position has OX in
// columns 4 and 5 of row 4 and XO below it in row 5.
const char* const START = START_DIAGRAM;

// Runs first in this program so that it sees the game board as the program starts.
TEST(GameBoard, StartsWithTheStartPositionInsideTheRing) {
    // This reads the global board, which the next test overwrites. googletest runs the tests of a
    // suite in the order they are defined unless shuffling is turned on, so this one has to stay
    // above the others.
    EXPECT_TRUE(holds_diagram(board, START));
}

TEST(GameBoard, ResetRestoresTheStartPositionAndLeavesTheRing) {
    // No square here already has its start value: the outer ones are all filled, and the four
    // centre squares hold the opposite colour (row 4 has XO where the start has OX). A square that
    // the reset skipped would therefore show up.
    set_diagram(board,
                "XOXOXOXO"
                "OXOXOXOX"
                "XOXOXOXO"
                "OXOXOXOX"
                "XOXOXOXO"
                "OXOXOXOX"
                "XOXOXOXO"
                "OXOXOXO+");
    reset_board(board);
    EXPECT_TRUE(holds_diagram(board, START));
}

// reset_board writes only the 64 squares; set_start_position and copy_board_cells write all
// 100 cells, whatever they held.
TEST(GameBoard, ResetLeavesTheRingAndTheWholeBoardOperationsWriteIt) {
    Board b;
    // The whole array starts as WHITE, ring included, so a ring cell that the reset wrote with
    // another value would be noticed in the loop below.
    std::memset(b, WHITE, sizeof b);
    reset_board(b);
    for (int i = 0; i < BOARD_CELLS; ++i) {
        if (!is_playable_square(i)) {
            EXPECT_EQ(b[i], WHITE) << "ring cell " << i;
        }
    }
    // Only the 64 squares are compared here, because the ring is deliberately still full of WHITE
    // at this point.
    EXPECT_EQ(diagram_of(b), START);

    set_start_position(b);
    EXPECT_TRUE(holds_diagram(b, START));

    Board copy;
    // The target is prefilled with a value that differs from the source in all but the two black
    // start discs, so a cell the copy left out would make the comparison fail.
    std::memset(copy, BLACK, sizeof copy);
    b[0] = MARK;   // whatever a cell holds is copied, the ring's cells too
    b[55] = -100;  // a running score
    copy_board_cells(b, copy);
    EXPECT_TRUE(boards_equal(copy, b));
}

// One position and the squares that must be marked in it for colour. The entries of marked are
// board indices, row * 10 + column, so 34 is row 3, column 4. They must be in ascending order,
// because the test compares them in order.
struct MarkCase {
    const char* name;
    const char* diagram;
    int colour;
    std::vector<int> marked;
};

// googletest finds this by argument-dependent lookup and uses it to print the parameter, which
// would otherwise appear as a dump of the struct's bytes. It has to stay in the namespace of
// MarkCase.
void PrintTo(const MarkCase& c, std::ostream* os) {
    *os << c.name;
}

class Marking : public ::testing::TestWithParam<MarkCase> {};

// Marks the diagram for one colour and compares the complete list of marked squares, so a missing
// mark fails as well as an extra one. The last two checks tie has_marks to that list and make sure
// that no walk along a line wrote into the ring.
TEST_P(Marking, MarksExactlyTheLegalMoves) {
    const MarkCase& c = GetParam();
    Board b;
    set_diagram(b, c.diagram);
    mark_legal_moves(b, c.colour);
    EXPECT_THAT(marked_squares(b), ElementsAreArray(c.marked));
    EXPECT_EQ(has_marks(b), !c.marked.empty());
    EXPECT_TRUE(ring_intact(b));
}

// A square is legal when a walk from it crosses one or more discs of the opponent and ends on an
// own disc. In StartBlack, 34 is legal because the walk down crosses the white disc on 44 and
// meets the black one on 54. The other cases end the walk in each way that must not count, or
// stretch it to its full length of six discs. Positions in the comments of these tables are (row,
// column).
const MarkCase MARK_CASES[] = {
    {"StartBlack", START, BLACK, {34, 43, 56, 65}},
    {"StartWhite", START, WHITE, {35, 46, 53, 64}},
    // From (4,5) to the right three white discs run into the ring; the black disc at the
    // start of row 5 lies beyond it and must not be reached.
    {"LineRunsIntoTheRing",
     "--------"
     "--------"
     "--------"
     "-----OOO"
     "X-------"
     "--------"
     "--------"
     "--------",
     BLACK,
     {}},
    {"LineRunsIntoAnEmptySquare",
     "--------"
     "--------"
     "--------"
     "-OO-X---"
     "--------"
     "--------"
     "--------"
     "--------",
     BLACK,
     {}},
    // (2,4) is marked before the scan reaches (4,4), whose upward walk then ends on that
    // mark instead of going on to the black disc at (1,4). (3,6) is legal up-left.
    {"LineRunsIntoAMarkOfTheSamePass",
     "---X----"
     "----OX--"
     "---O----"
     "--------"
     "--------"
     "--------"
     "--------"
     "--------",
     BLACK,
     {24, 36}},
    {"OwnDiscAtDistanceOneGivesNothing",
     "--------"
     "--------"
     "--------"
     "-X------"
     "--------"
     "--------"
     "--------"
     "--------",
     BLACK,
     {}},
    {"SixDiscsUpToDistanceSeven",
     "--------"
     "--------"
     "--------"
     "--------"
     "-OOOOOOX"
     "--------"
     "--------"
     "--------",
     BLACK,
     {51}},
    {"SixDiscsUpToDistanceSevenDiagonally",
     "O-------"
     "-X------"
     "--X-----"
     "---X----"
     "----X---"
     "-----X--"
     "------X-"
     "--------",
     WHITE,
     {88}},
    {"NoDiscOfTheOpponent",
     "--------"
     "--------"
     "--------"
     "---XX---"
     "---XX---"
     "--------"
     "--------"
     "--------",
     BLACK,
     {}},
    {"NotAColourMarksNothing", START, EMPTY, {}},
};

INSTANTIATE_TEST_SUITE_P(Rules, Marking, ::testing::ValuesIn(MARK_CASES),
                         [](const ::testing::TestParamInfo<MarkCase>& info) {
                             // The name becomes part of the test's name, so it must be unique
                             // within the table and consist of letters, digits and underscores
                             // only; googletest rejects anything else.
                             return std::string(info.param.name);
                         });

// The parameterised tests above are registered under Rules/Marking, so a plain TEST can use the
// suite name Marking without a clash of fixture classes. Marking works on a board that already
// carries marks: the old ones must go first, or black's 34 would still be there next to white's
// 35. A colour that is neither side, such as EMPTY, just removes them.
TEST(Marking, MarkingAgainGivesTheSameMarksAndTheOtherColourReplacesThem) {
    Board b;
    set_diagram(b, START);
    mark_legal_moves(b, BLACK);
    mark_legal_moves(b, BLACK);
    EXPECT_THAT(marked_squares(b), ElementsAreArray({34, 43, 56, 65}));
    mark_legal_moves(b, WHITE);
    EXPECT_THAT(marked_squares(b), ElementsAreArray({35, 46, 53, 64}));
    mark_legal_moves(b, EMPTY);
    EXPECT_FALSE(has_marks(b));
}

TEST(Marking, ClearMarksTouchesNothingElse) {
    Board b;
    set_diagram(b, START);
    mark_legal_moves(b, BLACK);
    clear_marks(b);
    EXPECT_TRUE(holds_diagram(b, START));
}

// A move and the whole board expected after it. The column comes before the row here, in the order
// play_move takes them, whereas the comments in the tables write (row, column).
struct PlayCase {
    const char* name;
    const char* before;
    int colour;
    int column;
    int row;
    const char* after;
};

void PrintTo(const PlayCase& c, std::ostream* os) {
    *os << c.name;
}

class Playing : public ::testing::TestWithParam<PlayCase> {};

// The board is marked first, as it is in a game, and the expected diagrams contain no marks.
// play_move therefore has to remove the marks of the moves not chosen as well as place and flip
// discs: after BlackOpening, squares 43, 56 and 65 must be empty again.
TEST_P(Playing, PlacesTheDiscAndFlipsEveryEnclosedLine) {
    const PlayCase& c = GetParam();
    Board b;
    set_diagram(b, c.before);
    mark_legal_moves(b, c.colour);
    // An ASSERT ends the test here if the table names a move that is not legal, since comparing
    // the boards after it would tell nothing.
    ASSERT_EQ(b[square_index(c.column, c.row)], MARK) << "the move is legal";
    play_move(b, c.column, c.row, c.colour);
    EXPECT_TRUE(holds_diagram(b, c.after));
}

// SixDiscsFlipped is the longest line the board allows: a disc at one edge, six to flip and the
// own disc at the far edge. SeveralDirectionsAtOnce flips eleven discs, two on each of the five
// long lines and one below, while the two lines that are not closed by a black disc keep theirs.
const PlayCase PLAY_CASES[] = {
    {"BlackOpening", START, BLACK, 4, 3,
     "--------"
     "--------"
     "---X----"
     "---XX---"
     "---XO---"
     "--------"
     "--------"
     "--------"},
    {"WhiteOpening", START, WHITE, 5, 3,
     "--------"
     "--------"
     "----O---"
     "---OO---"
     "---XO---"
     "--------"
     "--------"
     "--------"},
    {"SixDiscsFlipped",
     "--------"
     "--------"
     "--------"
     "--------"
     "-OOOOOOX"
     "--------"
     "--------"
     "--------",
     BLACK, 1, 5,
     "--------"
     "--------"
     "--------"
     "--------"
     "XXXXXXXX"
     "--------"
     "--------"
     "--------"},
    // From (4,4): five lines are enclosed; downwards only (5,4) before the first black
    // disc; down-right the line has a gap and down-left it ends at an empty square.
    {"SeveralDirectionsAtOnce",
     "X--X--X-"
     "-O-O-O--"
     "--OOO---"
     "XOO-OOX-"
     "--OOO---"
     "-O-X----"
     "---O--O-"
     "---X---X",
     BLACK, 4, 4,
     "X--X--X-"
     "-X-X-X--"
     "--XXX---"
     "XXXXXXX-"
     "--OXO---"
     "-O-X----"
     "---O--O-"
     "---X---X"},
};

INSTANTIATE_TEST_SUITE_P(Rules, Playing, ::testing::ValuesIn(PLAY_CASES),
                         [](const ::testing::TestParamInfo<PlayCase>& info) {
                             return std::string(info.param.name);
                         });

// play_move does not check that a move is legal: it places the disc even where no line is enclosed
// and no marks were set. Callers have to test for MARK beforehand.
TEST(Playing, ASquareWithoutAnEnclosedLineFlipsNothing) {
    Board b;
    set_diagram(b, START);
    play_move(b, 1, 1, BLACK);
    EXPECT_TRUE(holds_diagram(b,
                              "X-------"
                              "--------"
                              "--------"
                              "---OX---"
                              "---XO---"
                              "--------"
                              "--------"
                              "--------"));
}

// The number of corners asked for, the colour of the discs put there, and the board expected
// afterwards.
struct HandicapCase {
    int count;
    int colour;
    const char* after;
};

// Gives a label such as 2ForWhite for failure output. The instantiation below passes no name
// generator, so the tests themselves are numbered from 0.
std::string handicap_name(const HandicapCase& c) {
    return std::to_string(c.count) + (c.colour == BLACK ? "ForBlack" : "ForWhite");
}

void PrintTo(const HandicapCase& c, std::ostream* os) {
    *os << handicap_name(c);
}

class Handicap : public ::testing::TestWithParam<HandicapCase> {};

// The corners are filled top left, bottom left, top right, bottom right, so a count of 2 takes the
// left edge and not the top one. The four centre discs stay as they are.
TEST_P(Handicap, FillsTheCornersInOrder) {
    const HandicapCase& c = GetParam();
    Board b;
    set_start_position(b);
    place_handicap_corners(b, c.count, c.colour);
    EXPECT_TRUE(holds_diagram(b, c.after));
}

// The counts run from 0, which changes nothing, to 5, which is one more than there are corners and
// must give the same board as 4.
INSTANTIATE_TEST_SUITE_P(Rules, Handicap,
                         ::testing::Values(HandicapCase{0, BLACK, START},
                                           HandicapCase{1, BLACK,
                                                        "X-------"
                                                        "--------"
                                                        "--------"
                                                        "---OX---"
                                                        "---XO---"
                                                        "--------"
                                                        "--------"
                                                        "--------"},
                                           HandicapCase{2, WHITE,
                                                        "O-------"
                                                        "--------"
                                                        "--------"
                                                        "---OX---"
                                                        "---XO---"
                                                        "--------"
                                                        "--------"
                                                        "O-------"},
                                           HandicapCase{3, BLACK,
                                                        "X------X"
                                                        "--------"
                                                        "--------"
                                                        "---OX---"
                                                        "---XO---"
                                                        "--------"
                                                        "--------"
                                                        "X-------"},
                                           HandicapCase{4, WHITE,
                                                        "O------O"
                                                        "--------"
                                                        "--------"
                                                        "---OX---"
                                                        "---XO---"
                                                        "--------"
                                                        "--------"
                                                        "O------O"},
                                           HandicapCase{5, BLACK,
                                                        "X------X"
                                                        "--------"
                                                        "--------"
                                                        "---OX---"
                                                        "---XO---"
                                                        "--------"
                                                        "--------"
                                                        "X------X"}));

// With marked_for_black set, black's legal moves are marked before counting, to show that a marked
// square counts for neither side.
struct CountCase {
    const char* name;
    const char* diagram;
    bool marked_for_black;
    int black;
    int white;
};

void PrintTo(const CountCase& c, std::ostream* os) {
    *os << c.name;
}

class Counting : public ::testing::TestWithParam<CountCase> {};

TEST_P(Counting, CountsTheDiscsOfEachColour) {
    const CountCase& c = GetParam();
    Board b;
    set_diagram(b, c.diagram);
    if (c.marked_for_black) {
        mark_legal_moves(b, BLACK);
    }
    DiscCount count = count_discs(b);
    EXPECT_EQ(count.black, c.black);
    EXPECT_EQ(count.white, c.white);
}

// StartMarked has four marks and must still give 2 and 2. The four handicap corners add to black's
// two start discs, which makes 6. In Full, the last square is black, so the even split of 32 each
// becomes 33 to 31.
const CountCase COUNT_CASES[] = {
    {"Start", START, false, 2, 2},
    {"StartMarked", START, true, 2, 2},
    {"FourHandicapCorners",
     "X------X"
     "--------"
     "--------"
     "---OX---"
     "---XO---"
     "--------"
     "--------"
     "X------X",
     false, 6, 2},
    {"Empty",
     "--------"
     "--------"
     "--------"
     "--------"
     "--------"
     "--------"
     "--------"
     "--------",
     false, 0, 0},
    {"Full",
     "XXXXXXXX"
     "XXXXXXXX"
     "XXXXXXXX"
     "XXXXXXXX"
     "OOOOOOOO"
     "OOOOOOOO"
     "OOOOOOOO"
     "OOOOOOOX",
     false, 33, 31},
};

INSTANTIATE_TEST_SUITE_P(Rules, Counting, ::testing::ValuesIn(COUNT_CASES),
                         [](const ::testing::TestParamInfo<CountCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(Colours, OpponentOfEachColour) {
    EXPECT_EQ(opponent_of(BLACK), WHITE);
    EXPECT_EQ(opponent_of(WHITE), BLACK);
}

// The number of move sequences of exactly depth moves from the start position, with black to move.
// Depth 0 is the position itself, one leaf; depth 2 gives 12, because each of black's four
// openings leaves white three replies.
struct PerftCase {
    int depth;
    uint64_t leaves;
};

void PrintTo(const PerftCase& c, std::ostream* os) {
    *os << "depth " << c.depth;
}

class PerftFromStart : public ::testing::TestWithParam<PerftCase> {};

// An error in marking, flipping or changing sides soon alters these totals, so this checks the
// rules working together where the tests above check them one at a time. The work grows with the
// leaves, about sevenfold from depth 7 to depth 8.
TEST_P(PerftFromStart, MatchesThePublishedCount) {
    Board start;
    set_diagram(start, START);
    EXPECT_EQ(perft(start, BLACK, GetParam().depth), GetParam().leaves);
}

INSTANTIATE_TEST_SUITE_P(Rules, PerftFromStart,
                         ::testing::Values(PerftCase{0, 1}, PerftCase{1, 4}, PerftCase{2, 12},
                                           PerftCase{3, 56}, PerftCase{4, 244}, PerftCase{5, 1396},
                                           PerftCase{6, 8200}, PerftCase{7, 55092},
                                           PerftCase{8, 390216}));

// Black cannot move but white can: the pass is one move, white's one reply the next, and
// the wiped-out position after it stays one leaf however deep the count goes.
TEST(Perft, ForcedPassIsAMoveAndAFinishedGameIsOneLeaf) {
    // In this position the white disc at (1,1) has the ring behind it, so black encloses nothing,
    // while white can play (1,3) and flip the disc at (1,2). The same board serves all four calls,
    // so perft must leave the caller's position as it was.
    Board b;
    set_diagram(b,
                "OX------"
                "--------"
                "--------"
                "--------"
                "--------"
                "--------"
                "--------"
                "--------");
    EXPECT_EQ(perft(b, BLACK, 1), 1u);
    EXPECT_EQ(perft(b, BLACK, 2), 1u);
    // The third step finds three white discs and no black one. Neither side can move, so the count
    // must stop there with 1 and not go on passing or return 0.
    EXPECT_EQ(perft(b, BLACK, 3), 1u);
    EXPECT_EQ(perft(b, WHITE, 1), 1u);
    Board finished;
    set_diagram(finished,
                "OOO-----"
                "--------"
                "--------"
                "--------"
                "--------"
                "--------"
                "--------"
                "--------");
    // Depth is left over but no move is, for either side, so the result must be the same whichever
    // colour is to move.
    EXPECT_EQ(perft(finished, BLACK, 6), 1u);
    EXPECT_EQ(perft(finished, WHITE, 6), 1u);
}

}  // namespace
