// Keyboard play: the cursor's moves and edges, and Space/Enter taking exactly the path of a
// click.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/board_cursor.h"
#include "match/turn_controller.h"
#include "rules/board.h"
#include "tests/support/board_diagram.h"
#include "tests/support/match_positions.h"
#include "tests/support/match_support.h"

namespace {

struct CursorTest : MatchTest {
    void SetUp() override {
        MatchTest::SetUp();
        cursor_column = FIRST_LINE;
        cursor_row = FIRST_LINE;
        cursor_shown = false;
    }
};

void press(CursorKey key, int times) {
    for (int i = 0; i < times; ++i) {
        handle_cursor_key(key);
    }
}

TEST_F(CursorTest, ArrowsMoveOverEverySquareAndStopAtTheEdges) {
    press(CURSOR_LEFT, 3);
    press(CURSOR_UP, 3);
    EXPECT_EQ(cursor_column, 1);
    EXPECT_EQ(cursor_row, 1);
    press(CURSOR_RIGHT, 10);
    EXPECT_EQ(cursor_column, 8);
    EXPECT_EQ(cursor_row, 1);
    press(CURSOR_DOWN, 10);
    EXPECT_EQ(cursor_column, 8);
    EXPECT_EQ(cursor_row, 8);
    press(CURSOR_LEFT, 2);
    press(CURSOR_UP, 4);
    EXPECT_EQ(cursor_column, 6);
    EXPECT_EQ(cursor_row, 4);
}

TEST_F(CursorTest, TheFirstKeyShowsTheCursorAndAKeyAtAnEdgeChangesNothing) {
    EXPECT_FALSE(cursor_shown);
    EXPECT_TRUE(handle_cursor_key(CURSOR_LEFT));  // nowhere to go, but now shown
    EXPECT_TRUE(cursor_shown);
    EXPECT_FALSE(handle_cursor_key(CURSOR_LEFT));
    EXPECT_FALSE(handle_cursor_key(CURSOR_UP));
    EXPECT_TRUE(handle_cursor_key(CURSOR_RIGHT));
}

TEST_F(CursorTest, PlayTakesThePathOfAClickOnTheCursorsSquare) {
    // Black to move against the computer; d3 (column 4, row 3) is legal, a1 is not.
    turn = BLACK;
    computer_colour = WHITE;
    handle_cursor_key(CURSOR_PLAY);  // a1: ignored silently, as a click there is
    EXPECT_EQ(turn, BLACK);
    EXPECT_TRUE(recorded().empty());

    press(CURSOR_RIGHT, 3);
    press(CURSOR_DOWN, 2);
    handle_cursor_key(CURSOR_PLAY);
    EXPECT_EQ(board[square_index(4, 3)], BLACK);
    EXPECT_EQ(board[square_index(4, 4)], BLACK);
    EXPECT_EQ(turn, WHITE);
    EXPECT_EQ(recorded(), (std::vector<std::string>{"redraw", "timer start"}));
}

TEST_F(CursorTest, PlayOnTheComputersTurnRestartsItsWaitAsAClickDoes) {
    turn = WHITE;
    computer_colour = WHITE;
    handle_cursor_key(CURSOR_PLAY);
    EXPECT_EQ(recorded(), (std::vector<std::string>{"timer start"}));
}

// What a square's choice left behind: the board, the turn, the cursor and the double's record.
struct Outcome {
    Board board;
    int8_t turn;
    std::vector<std::string> record;
};

struct GameState {
    const char* name;
    const char* position;
    int8_t turn;
    int8_t computer;
};

// clang-format off
const GameState GAME_STATES[] = {
    // name                        position                 turn     computer
    {"no game",                    START_DIAGRAM,           NO_GAME, NOT_SET_UP},
    {"a human to move",            START_BLACK_MARKS,       BLACK,   WHITE},
    {"the computer to move",       START_WHITE_MARKS,       WHITE,   WHITE},
    {"two people",                 START_BLACK_MARKS,       BLACK,   NO_COMPUTER},
    {"a move ahead makes a pass",  PASS_AHEAD,              BLACK,   WHITE},
    {"a move ahead fills the board", FULL_AHEAD,            BLACK,   WHITE},
};
// clang-format on

void set_up(const GameState& state) {
    start_the_program();
    set_diagram(board, state.position);
    turn = state.turn;
    computer_colour = state.computer;
}

Outcome outcome() {
    Outcome result;
    copy_board_cells(board, result.board);
    result.turn = turn;
    result.record = recorded();
    return result;
}

// Space or Enter on any square in any state does exactly what a click on that square does,
// step for step, the computer's wait restarted included.
TEST_F(CursorTest, PlayOnEverySquareInEveryStateIsAClickOnIt) {
    for (const GameState& state : GAME_STATES) {
        for (int column = FIRST_LINE; column <= LAST_LINE; ++column) {
            for (int row = FIRST_LINE; row <= LAST_LINE; ++row) {
                SCOPED_TRACE(std::string(state.name) + ", " +
                             square_name(square_index(column, row)));
                set_up(state);
                click_square(square_index(column, row));
                const Outcome clicked = outcome();

                set_up(state);
                cursor_column = column;
                cursor_row = row;
                cursor_shown = true;
                EXPECT_FALSE(handle_cursor_key(CURSOR_PLAY));  // the cursor stays put
                const Outcome played = outcome();

                EXPECT_TRUE(boards_equal(played.board, clicked.board));
                EXPECT_EQ(played.turn, clicked.turn);
                EXPECT_EQ(played.record, clicked.record);
            }
        }
    }
}

}  // namespace
