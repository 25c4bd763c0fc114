// The settings dialog's decision (apply_settings) and the new-game command around it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/computer_turn.h"
#include "match/new_game.h"
#include "match/turn_controller.h"
#include "rules/board.h"
#include "tests/match_positions.h"
#include "tests/match_test_support.h"

namespace {

constexpr bool CPU = true;
constexpr bool HUMAN = false;
constexpr bool FIRST = false;
constexpr bool SECOND = true;
constexpr int NO_SIDE = 0;
constexpr int NO_COUNT = 0;

// The buttons of a dialog where each radio group has one button checked, as the dialog
// always has for opponent, colour and turn order.
SettingsButtons choose(bool vs_cpu, int colour, bool second) {
    SettingsButtons buttons = {};
    buttons.vs_cpu = vs_cpu;
    buttons.colour_black = colour == BLACK;
    buttons.second = second;
    return buttons;
}

SettingsButtons with_handicap(SettingsButtons buttons, bool checked, int side, int count) {
    buttons.handicap = checked;
    buttons.handicap_black = side == BLACK;
    buttons.handicap_white = side == WHITE;
    if (count != NO_COUNT) {
        buttons.corners[count - 1] = true;
    }
    return buttons;
}

// The dialog as it opens: 先手, 黒, CPU.
const SettingsButtons DEFAULTS = choose(CPU, BLACK, FIRST);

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
        set_position(PASS_AHEAD);
        turn = WHITE;
        computer_colour = BLACK;

        apply_settings(choose(c.vs_cpu, c.colour, c.second));

        EXPECT_EQ(turn, c.turn);
        EXPECT_EQ(computer_colour, c.computer);
        EXPECT_EQ(board_cells(), picture_cells(START));
    }
}

// clang-format off
const Picture WHITE_THREE_CORNERS = {
    "W......W",
    "........",
    "........",
    "...WB...",
    "...BW...",
    "........",
    "........",
    "W.......",
};

const Picture BLACK_ONE_CORNER = {
    "B.......",
    "........",
    "........",
    "...WB...",
    "...BW...",
    "........",
    "........",
    "........",
};

const Picture BLACK_TWO_CORNERS = {
    "B.......",
    "........",
    "........",
    "...WB...",
    "...BW...",
    "........",
    "........",
    "B.......",
};

const Picture WHITE_FOUR_CORNERS = {
    "W......W",
    "........",
    "........",
    "...WB...",
    "...BW...",
    "........",
    "........",
    "W......W",
};
// clang-format on

struct HandicapCase {
    const char* name;
    bool checked;
    int side;
    int count;
    const char* const* expected;
};

// clang-format off
const HandicapCase HANDICAP_CASES[] = {
    // name                             checked side     count     corners
    {"白, 三つ",                         true,   WHITE,   3,        WHITE_THREE_CORNERS},
    {"黒, 一つ",                         true,   BLACK,   1,        BLACK_ONE_CORNER},
    {"黒, 二つ",                         true,   BLACK,   2,        BLACK_TWO_CORNERS},
    {"白, 四つ",                         true,   WHITE,   4,        WHITE_FOUR_CORNERS},
    {"a side but no count",              true,   BLACK,   NO_COUNT, START},
    {"a count but no side",              true,   NO_SIDE, 3,        START},
    {"neither side nor count",           true,   NO_SIDE, NO_COUNT, START},
    {"side and count, box not checked",  false,  WHITE,   4,        START},
};
// clang-format on

TEST_F(MatchTest, HandicapCornersGoToTheChosenSide) {
    for (const HandicapCase& c : HANDICAP_CASES) {
        SCOPED_TRACE(c.name);
        set_position(PASS_AHEAD);

        // 人間, 白, 後手: the handicap does not change who moves first.
        apply_settings(with_handicap(choose(HUMAN, WHITE, SECOND), c.checked, c.side, c.count));

        EXPECT_EQ(board_cells(), picture_cells(c.expected));
        EXPECT_EQ(turn, BLACK);
        EXPECT_EQ(computer_colour, NO_COMPUTER);
    }
}

// The corners may go to the computer's side as well.
TEST_F(MatchTest, HandicapForTheComputer) {
    apply_settings(with_handicap(choose(CPU, BLACK, SECOND), true, WHITE, 3));

    EXPECT_EQ(board_cells(), picture_cells(WHITE_THREE_CORNERS));
    EXPECT_EQ(turn, WHITE);
    EXPECT_EQ(computer_colour, WHITE);
}

struct NewGameCase {
    const char* name;
    SettingsButtons buttons;
    const char* const* expected;  // with the marks of the side to move
    int8_t turn;
    int8_t computer;
    std::vector<std::string> record;
};

// clang-format off
const NewGameCase NEW_GAME_CASES[] = {
    // name
    //  buttons                      afterwards         turn   computer     record
    {"defaults: the person moves first with black",
     DEFAULTS,                     START_BLACK_MARKS, BLACK, WHITE,       {"dialog", "dialog OK", "redraw"}},
    {"CPU 黒 後手: the computer moves first",
     choose(CPU, BLACK, SECOND),   START_WHITE_MARKS, WHITE, WHITE,       {"dialog", "dialog OK", "redraw", "timer start"}},
    {"CPU 白 後手: the computer moves first with black",
     choose(CPU, WHITE, SECOND),   START_BLACK_MARKS, BLACK, BLACK,       {"dialog", "dialog OK", "redraw", "timer start"}},
    {"人間 白 先手: white moves first",
     choose(HUMAN, WHITE, FIRST),  START_WHITE_MARKS, WHITE, NO_COMPUTER, {"dialog", "dialog OK", "redraw"}},
};
// clang-format on

// From before the first game and from the middle of another, OK starts the chosen game: the
// redraw shows the start position, the side to move has its marks, and only the computer's
// first move starts the timer.
TEST_F(MatchTest, NewGameStartsTheChosenGame) {
    for (const bool mid_game : {false, true}) {
        for (const NewGameCase& c : NEW_GAME_CASES) {
            SCOPED_TRACE(testing::Message() << c.name << (mid_game ? ", during a game" : ""));
            SetUp();
            if (mid_game) {
                set_position(PASS_AHEAD_AFTER_C8);
                turn = BLACK;
                computer_colour = WHITE;
            }
            double_set_dialog_ok(c.buttons);

            handle_new_game();

            EXPECT_EQ(board_cells(), picture_cells(c.expected));
            EXPECT_EQ(turn, c.turn);
            EXPECT_EQ(computer_colour, c.computer);
            EXPECT_EQ(recorded(), c.record);
            const ServiceEvent& redraw = double_event(2);
            EXPECT_EQ(redraw.black + redraw.white, 4);
        }
    }
}

TEST_F(MatchTest, NewGameWithHandicapMarksTheHandicapPosition) {
    double_set_dialog_ok(with_handicap(DEFAULTS, true, WHITE, 4));

    handle_new_game();

    // Black's moves next to the start position, none next to a corner.
    // clang-format off
    const Picture expected = {
        "W......W",
        "........",
        "...*....",
        "..*WB...",
        "...BW*..",
        "....*...",
        "........",
        "W......W",
    };
    // clang-format on
    EXPECT_EQ(board_cells(), picture_cells(expected));
}

TEST_F(MatchTest, CancelBeforeTheFirstGameStartsNothing) {
    double_set_dialog_cancel();

    handle_new_game();

    EXPECT_EQ(recorded(), (std::vector<std::string>{"dialog", "dialog Cancel", "redraw"}));
    EXPECT_EQ(board_cells(), picture_cells(START));
    EXPECT_EQ(turn, NO_GAME);
    EXPECT_EQ(computer_colour, NO_GAME);

    // Still no game: clicks and ticks do nothing.
    double_reset();
    handle_click(centre_pixel(4), centre_pixel(3));
    handle_computer_tick();
    EXPECT_EQ(board_cells(), picture_cells(START));
    EXPECT_EQ(turn, NO_GAME);
    EXPECT_TRUE(recorded().empty());
}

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
        set_position(PASS_AHEAD_AFTER_C8);
        turn = c.turn;
        computer_colour = c.computer;
        mark_legal_moves(board, turn);
        const std::vector<int8_t> before = board_cells();
        double_set_dialog_cancel();

        handle_new_game();

        EXPECT_EQ(board_cells(), before);
        EXPECT_EQ(turn, c.turn);
        EXPECT_EQ(computer_colour, c.computer);
        EXPECT_EQ(recorded(), c.record);
    }
}

}  // namespace
