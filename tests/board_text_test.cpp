// The board in words: square names and move sentences exactly as a screen reader gets them,
// and which changes of the board count as one move.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "rules/board.h"
#include "view/board_text.h"

namespace {

struct BoardTextTest : ::testing::Test {
    Board position;
    void SetUp() override { reset_board(position); }
};

struct SquareCase {
    int column;
    int row;
    const char* name;
};

// The start position has white on 4列4行 and 5列5行, black on 5列4行 and 4列5行, so a column
// and row mixed up gives the other colour.
// clang-format off
const SquareCase START_SQUARES[] = {
    {4, 4, "4列4行 白"},
    {5, 4, "5列4行 黒"},
    {4, 5, "4列5行 黒"},
    {5, 5, "5列5行 白"},
    {1, 1, "1列1行 空き"},
    {8, 1, "8列1行 空き"},
    {8, 8, "8列8行 空き"},
};
// clang-format on

TEST_F(BoardTextTest, NamesColumnThenRowThenContent) {
    for (const SquareCase& c : START_SQUARES) {
        char text[SQUARE_TEXT_CAPACITY];
        describe_square(position, c.column, c.row, text);
        EXPECT_STREQ(text, c.name) << c.column << "," << c.row;
    }
}

TEST_F(BoardTextTest, LegalMovesReadAsEmpty) {
    mark_legal_moves(position, BLACK);
    ASSERT_EQ(position[square_index(4, 3)], MARK);
    char text[SQUARE_TEXT_CAPACITY];
    describe_square(position, 4, 3, text);
    EXPECT_STREQ(text, "4列3行 空き");
}

TEST(MoveText, NamesColourAndSquare) {
    char text[MOVE_TEXT_CAPACITY];
    describe_move(BLACK, 4, 3, text);
    EXPECT_STREQ(text, "黒が4列3行に置きました");
    describe_move(WHITE, 8, 7, text);
    EXPECT_STREQ(text, "白が8列7行に置きました");
}

// A two-person game's announcement: the sentence, then whose turn it is, parted by a blank.
TEST(MoveText, AddsWhoseTurnItIs) {
    char text[MOVE_TEXT_CAPACITY];
    describe_move(WHITE, 8, 8, text);
    tell_turn(BLACK, text);
    EXPECT_STREQ(text, "白が8列8行に置きました 黒の番です");
    describe_move(BLACK, 1, 1, text);
    tell_turn(WHITE, text);
    EXPECT_STREQ(text, "黒が1列1行に置きました 白の番です");
}

struct NewGameCase {
    int player;
    int first;
    const char* words;
};

// clang-format off
const NewGameCase NEW_GAMES[] = {
    // player      first  words
    {BLACK,       BLACK, "あなたは黒 CPUは白です あなたが先手です"},
    {BLACK,       WHITE, "あなたは黒 CPUは白です CPUが先手です"},
    {WHITE,       WHITE, "あなたは白 CPUは黒です あなたが先手です"},
    {WHITE,       BLACK, "あなたは白 CPUは黒です CPUが先手です"},
    {TWO_PEOPLE,  BLACK, "二人で対戦します 黒が先手です"},
    {TWO_PEOPLE,  WHITE, "二人で対戦します 白が先手です"},
};
// clang-format on

TEST(NewGameText, SaysWhoPlaysWhichColourAndWhoMovesFirst) {
    for (const NewGameCase& c : NEW_GAMES) {
        char text[MOVE_TEXT_CAPACITY];
        describe_new_game(c.player, c.first, text);
        EXPECT_STREQ(text, c.words) << c.player << " " << c.first;
    }
}

TEST_F(BoardTextTest, FindsTheMoveAmongTheFlips) {
    Board before;
    mark_legal_moves(position, BLACK);
    std::memcpy(before, position, sizeof before);
    play_move(position, 4, 3, BLACK);  // flips 4列4行
    mark_legal_moves(position, WHITE);

    PlacedDisc placed = {};
    ASSERT_TRUE(find_placed_disc(before, position, &placed));
    EXPECT_EQ(placed.column, 4);
    EXPECT_EQ(placed.row, 3);
    EXPECT_EQ(placed.colour, BLACK);

    std::memcpy(before, position, sizeof before);
    play_move(position, 3, 3, WHITE);
    ASSERT_TRUE(find_placed_disc(before, position, &placed));
    EXPECT_EQ(placed.column, 3);
    EXPECT_EQ(placed.row, 3);
    EXPECT_EQ(placed.colour, WHITE);
}

TEST_F(BoardTextTest, NoMoveWithoutExactlyOneNewDisc) {
    Board before;
    std::memcpy(before, position, sizeof before);
    PlacedDisc placed = {-1, -1, -1};

    // Nothing changed, or only the marks (a pass).
    mark_legal_moves(position, WHITE);
    EXPECT_FALSE(find_placed_disc(before, position, &placed));

    // Two handicap corners at once.
    place_handicap_corners(position, 2, BLACK);
    EXPECT_FALSE(find_placed_disc(before, position, &placed));

    // A new game after some moves: the discs of the old game go.
    reset_board(position);
    play_move(position, 4, 3, BLACK);
    play_move(position, 3, 3, WHITE);
    std::memcpy(before, position, sizeof before);
    reset_board(position);
    EXPECT_FALSE(find_placed_disc(before, position, &placed));

    // A new disc while another has gone is no move either.
    std::memcpy(before, position, sizeof before);
    position[square_index(1, 1)] = WHITE;
    position[square_index(4, 4)] = EMPTY;
    EXPECT_FALSE(find_placed_disc(before, position, &placed));

    EXPECT_EQ(placed.column, -1) << "placed is left alone when there is no move";
}

// A redraw tells a move once: the told position follows every redraw, so a second redraw of
// the same position, or a new game, tells nothing.
TEST_F(BoardTextTest, TellsEachMoveOnceAndFollowsEveryRedraw) {
    Board told;
    copy_board_cells(position, told);
    char text[MOVE_TEXT_CAPACITY] = "unchanged";

    play_move(position, 4, 3, BLACK);
    ASSERT_TRUE(tell_move(told, position, text));
    EXPECT_STREQ(text, "黒が4列3行に置きました");
    EXPECT_EQ(std::memcmp(told, position, sizeof told), 0);

    EXPECT_FALSE(tell_move(told, position, text));
    EXPECT_STREQ(text, "黒が4列3行に置きました") << "text is left alone without a move";

    reset_board(position);
    EXPECT_FALSE(tell_move(told, position, text));
    EXPECT_EQ(std::memcmp(told, position, sizeof told), 0) << "a new game is the next start";
}

// The cells of the accessible table, row by row: 4列3行 is the twentieth.
TEST(BoardTableTest, CellsCountRowByRow) {
    EXPECT_EQ(table_index(FIRST_LINE, FIRST_LINE), 0);
    EXPECT_EQ(table_index(4, 3), 19);
    EXPECT_EQ(table_index(LAST_LINE, LAST_LINE), PLAYABLE_SQUARES - 1);
    for (int index = 0; index < PLAYABLE_SQUARES; ++index) {
        EXPECT_EQ(table_index(table_column(index), table_row(index)), index);
    }
}

}  // namespace
