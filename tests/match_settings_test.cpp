// The settings dialog's decision (apply_settings) and the new-game command around it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/computer_turn.h"
#include "match/main_window.h"
#include "match/new_game.h"
#include "match/turn_controller.h"
#include "rules/board.h"
#include "tests/support/board_diagram.h"
#include "tests/support/match_positions.h"
#include "tests/support/match_support.h"

namespace {

// Checks how the settings dialog's buttons become a game: first apply_settings alone, which sets
// board, turn and computer_colour, then handle_new_game, which runs the dialog and afterwards
// redraws and, where the computer is to move, starts its timer. Tables hold the buttons and the
// expected globals or record. Cases often begin from another game's position, so that a value left
// over from it shows up. The dialog's answer is loaded into the double before the command, and
// loops that compare the record call SetUp again for each case.
struct SettingsCase {
    bool vs_cpu;
    int colour;
    bool second;
    int8_t turn;
    int8_t computer;
};

// clang-format off
const SettingsCase SETTINGS_TABLE[] = {
    // opponent colour  order   turn   computer_colour
    {CPU,      BLACK, FIRST,  BLACK, WHITE},
    {CPU,      BLACK, SECOND, WHITE, WHITE},
    {CPU,      WHITE, FIRST,  WHITE, BLACK},
    {CPU,      WHITE, SECOND, BLACK, BLACK},
    {HUMAN,    BLACK, FIRST,  BLACK, NO_COMPUTER},
    {HUMAN,    BLACK, SECOND, WHITE, NO_COMPUTER},
    {HUMAN,    WHITE, FIRST,  WHITE, NO_COMPUTER},
    {HUMAN,    WHITE, SECOND, BLACK, NO_COMPUTER},
};
// clang-format on

TEST_F(MatchTest, OkSetsTurnAndComputerAndResetsTheBoard) {
    for (const SettingsCase& c : SETTINGS_TABLE) {
        SCOPED_TRACE(testing::Message()
                     << (c.vs_cpu ? "CPU " : "人間 ") << (c.colour == BLACK ? "黒 " : "白 ")
                     << (c.second ? "後手" : "先手"));
        // In the middle of another game, with marks on the board.
        set_diagram(board, PASS_AHEAD);
        turn = WHITE;
        computer_colour = BLACK;

        // The chosen colour is the person's; the computer gets the other one, and the order says
        // whether the chosen colour opens. CPU, black, second thus gives the computer white and
        // the first move to white. Between two people the turn follows the same rule and
        // computer_colour becomes NO_COMPUTER.
        apply_settings(settings_buttons(c.vs_cpu, c.colour, c.second));

        EXPECT_EQ(turn, c.turn);
        EXPECT_EQ(computer_colour, c.computer);
        // The plain start position, without marks: these are added later, by handle_new_game.
        EXPECT_TRUE(holds_diagram(board, START_DIAGRAM));
    }
}

// clang-format off
const char WHITE_THREE_CORNERS[] =
    "O------O"
    "--------"
    "--------"
    "---OX---"
    "---XO---"
    "--------"
    "--------"
    "O-------";

// Corners are filled in a fixed order, whichever side gets them: a1, then a8, then h1, then h8.
const char BLACK_ONE_CORNER[] =
    "X-------"
    "--------"
    "--------"
    "---OX---"
    "---XO---"
    "--------"
    "--------"
    "--------";

// The second corner is a8, below the first, and not h1 beside it. A count of three adds h1 to
// these two.
const char BLACK_TWO_CORNERS[] =
    "X-------"
    "--------"
    "--------"
    "---OX---"
    "---XO---"
    "--------"
    "--------"
    "X-------";

const char WHITE_FOUR_CORNERS[] =
    "O------O"
    "--------"
    "--------"
    "---OX---"
    "---XO---"
    "--------"
    "--------"
    "O------O";
// clang-format on

struct HandicapCase {
    const char* name;
    // When false, side and count are ignored even if both are chosen.
    bool checked;
    // BLACK, WHITE or NO_SIDE; without a side no corner is filled, whatever the count.
    int side;
    // From 1 to 4, or NO_COUNT; without a count no corner is filled, whatever the side.
    int count;
    const char* expected;
};

// clang-format off
const HandicapCase HANDICAP_CASES[] = {
    // name                             checked side     count     corners
    {"白, 三つ",                         true,   WHITE,   3,        WHITE_THREE_CORNERS},
    {"黒, 一つ",                         true,   BLACK,   1,        BLACK_ONE_CORNER},
    {"黒, 二つ",                         true,   BLACK,   2,        BLACK_TWO_CORNERS},
    {"白, 四つ",                         true,   WHITE,   4,        WHITE_FOUR_CORNERS},
    {"a side but no count",              true,   BLACK,   NO_COUNT, START_DIAGRAM},
    {"a count but no side",              true,   NO_SIDE, 3,        START_DIAGRAM},
    {"neither side nor count",           true,   NO_SIDE, NO_COUNT, START_DIAGRAM},
    {"side and count, box not checked",  false,  WHITE,   4,        START_DIAGRAM},
};
// clang-format on

TEST_F(MatchTest, HandicapCornersGoToTheChosenSide) {
    for (const HandicapCase& c : HANDICAP_CASES) {
        SCOPED_TRACE(c.name);
        // Another game's position goes in first, so the cases that expect START_DIAGRAM also prove
        // that the board was reset.
        set_diagram(board, PASS_AHEAD);

        // 人間, 白, 後手: the handicap does not change who moves first.
        apply_settings(
            with_handicap(settings_buttons(HUMAN, WHITE, SECOND), c.checked, c.side, c.count));

        EXPECT_TRUE(holds_diagram(board, c.expected));
        // White was chosen to move second, so black opens in each case, whether the corners went
        // to black, to white or to nobody.
        EXPECT_EQ(turn, BLACK);
        EXPECT_EQ(computer_colour, NO_COMPUTER);
    }
}

// The corners may go to the computer's side as well.
TEST_F(MatchTest, HandicapForTheComputer) {
    // The person takes black and moves second, so the computer is white and opens. The corners go
    // to white by the handicap's own side button, not because white is the computer.
    apply_settings(with_handicap(settings_buttons(CPU, BLACK, SECOND), true, WHITE, 3));

    EXPECT_TRUE(holds_diagram(board, WHITE_THREE_CORNERS));
    EXPECT_EQ(turn, WHITE);
    EXPECT_EQ(computer_colour, WHITE);
}

// The record is compared in full, so a row without "timer start" also demands that no timer be
// started. That entry appears just where turn equals computer.
struct NewGameCase {
    const char* name;
    SettingsButtons buttons;
    const char* expected;  // with the marks of the side to move
    int8_t turn;
    int8_t computer;
    std::vector<std::string> record;
};

// clang-format off
const NewGameCase NEW_GAME_CASES[] = {
    // name
    //  buttons                      afterwards         turn   computer     record
    {"defaults: the person moves first with black",
     default_settings(),                     START_BLACK_MARKS, BLACK, WHITE,       {"dialog", "dialog OK", "redraw"}},
    {"CPU 黒 後手: the computer moves first",
     settings_buttons(CPU, BLACK, SECOND),   START_WHITE_MARKS, WHITE, WHITE,       {"dialog", "dialog OK", "redraw", "timer start"}},
    {"CPU 白 後手: the computer moves first with black",
     settings_buttons(CPU, WHITE, SECOND),   START_BLACK_MARKS, BLACK, BLACK,       {"dialog", "dialog OK", "redraw", "timer start"}},
    {"人間 白 先手: white moves first",
     settings_buttons(HUMAN, WHITE, FIRST),  START_WHITE_MARKS, WHITE, NO_COMPUTER, {"dialog", "dialog OK", "redraw"}},
};
// clang-format on

// From before the first game and from the middle of another, OK starts the chosen game: the
// redraw shows the start position, the side to move has its marks, and only the computer's
// first move starts the timer.
TEST_F(MatchTest, NewGameStartsTheChosenGame) {
    // Both starting points must give the same outcome, since OK replaces whatever was there.
    for (const bool mid_game : {false, true}) {
        for (const NewGameCase& c : NEW_GAME_CASES) {
            SCOPED_TRACE(testing::Message() << c.name << (mid_game ? ", during a game" : ""));
            // The framework calls SetUp once per test, not per case; without this call the record
            // and globals of one case would run into the next.
            SetUp();
            if (mid_game) {
                set_diagram(board, PASS_AHEAD_AFTER_C8);
                turn = BLACK;
                computer_colour = WHITE;
            }
            double_set_dialog_ok(c.buttons);

            handle_new_game();

            EXPECT_TRUE(holds_diagram(board, c.expected));
            EXPECT_EQ(turn, c.turn);
            EXPECT_EQ(computer_colour, c.computer);
            EXPECT_EQ(recorded(), c.record);
            // Entries 0 and 1 are the dialog and its OK, so the redraw is entry 2.
            const ServiceEvent& redraw = double_event(2);
            // The event keeps the disc counts of the moment it was recorded. Four discs mean that
            // the board was reset before it was drawn, not after.
            EXPECT_EQ(redraw.black + redraw.white, 4);
        }
    }
}

TEST_F(MatchTest, NewGameWithHandicapMarksTheHandicapPosition) {
    // A corner disc has no square beyond it and can never be enclosed, so the four white corners
    // give black no extra moves: the marks stay at d3, c4, f5 and e6.
    double_set_dialog_ok(with_handicap(default_settings(), true, WHITE, 4));

    handle_new_game();

    // Black's moves next to the start position, none next to a corner.
    // clang-format off
    const char expected[] =
        "O------O"
        "--------"
        "---+----"
        "--+OX---"
        "---XO+--"
        "----+---"
        "--------"
        "O------O";
    // clang-format on
    EXPECT_TRUE(holds_diagram(board, expected));
}

TEST_F(MatchTest, CancelBeforeTheFirstGameStartsNothing) {
    double_set_dialog_cancel();

    handle_new_game();

    // Cancel still ends in a redraw, but with no game there is no timer start.
    EXPECT_EQ(recorded(), (std::vector<std::string>{"dialog", "dialog Cancel", "redraw"}));
    EXPECT_TRUE(holds_diagram(board, START_DIAGRAM));
    EXPECT_EQ(turn, NO_GAME);
    EXPECT_EQ(computer_colour, NOT_SET_UP);

    // Still no game: clicks and ticks do nothing.
    double_reset();
    // d3 is a legal first move for black once a game runs, so it is the missing game that makes
    // this click do nothing.
    click_square(square_named("d3"));
    // No timer has been started, so the tick is handed in directly.
    handle_computer_tick();
    EXPECT_TRUE(holds_diagram(board, START_DIAGRAM));
    EXPECT_EQ(turn, NO_GAME);
    EXPECT_TRUE(recorded().empty());
}

// turn and computer are both the state set up before the command and the state expected after it;
// the record alone differs between the rows.
struct CancelCase {
    const char* name;
    int8_t turn;
    int8_t computer;
    std::vector<std::string> record;
};

// clang-format off
const CancelCase CANCEL_CASES[] = {
    // name                                        turn     computer     record
    {"a person to move",                           BLACK,   WHITE,       {"dialog", "dialog Cancel", "redraw"}},
    {"two people",                                 BLACK,   NO_COMPUTER, {"dialog", "dialog Cancel", "redraw"}},
    {"the computer to move: its wait restarts",    BLACK,   BLACK,       {"dialog", "dialog Cancel", "redraw", "timer start"}},
    {"after a game",                               NO_GAME, WHITE,       {"dialog", "dialog Cancel", "redraw"}},
};
// clang-format on

TEST_F(MatchTest, CancelDuringAGameLeavesItAsItWas) {
    for (const CancelCase& c : CANCEL_CASES) {
        SCOPED_TRACE(c.name);
        SetUp();
        set_diagram(board, PASS_AHEAD_AFTER_C8);
        turn = c.turn;
        computer_colour = c.computer;
        // The marks are set before the copy is taken, so the position compared is the one a
        // running game would show.
        mark_legal_moves(board, turn);
        Board before;
        copy_board_cells(board, before);
        double_set_dialog_cancel();

        handle_new_game();

        EXPECT_TRUE(boards_equal(board, before));
        EXPECT_EQ(turn, c.turn);
        EXPECT_EQ(computer_colour, c.computer);
        // With black both to move and the computer's colour, the redraw is followed by a new timer
        // start; otherwise the cancelled dialog would leave the computer without its move. After a
        // finished game turn is NO_GAME, and no timer starts.
        EXPECT_EQ(recorded(), c.record);
    }
}

}  // namespace
