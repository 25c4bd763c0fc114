// What the match tests share: the program as it starts, the settings dialog's buttons, clicks
// on squares, the texts the game shows, and the double's record as readable lines.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/new_game.h"
#include "match/turn_controller.h"
#include "rules/board.h"
#include "tests/support/board_diagram.h"
#include "tests/support/platform_double.h"

// The texts of the game's messages and of the exit question, written here independently of
// the program.
constexpr char MESSAGE_TITLE[] = "確認";
constexpr char EXIT_QUESTION_TITLE[] = "終了確認";
constexpr char EXIT_QUESTION_TEXT[] = "終了しますか？";
constexpr char BLACK_PASSES_TEXT[] = "黒は置くところがないのでパスです";
constexpr char WHITE_PASSES_TEXT[] = "白は置くところがないのでパスです";
constexpr char BLACK_PERFECT_WIN_TEXT[] = "黒のパーフェクト勝ちです。";
constexpr char WHITE_PERFECT_WIN_TEXT[] = "白のパーフェクト勝ちです。";
// The final count, e.g. "黒  33個   白  31個です。".
std::string count_text(int black, int white);

// The choices of the settings dialog, in the order of settings_buttons' parameters.
constexpr bool CPU = true;
constexpr bool HUMAN = false;
constexpr bool FIRST = false;
constexpr bool SECOND = true;
constexpr int NO_SIDE = 0;   // no handicap side button checked
constexpr int NO_COUNT = 0;  // no corner-count button checked

// The buttons checked when OK is pressed, with one button of each of the opponent, colour and
// order groups checked, as the dialog always has them, and no handicap.
SettingsButtons settings_buttons(bool vs_cpu, int colour, bool second);
// The same buttons with the handicap box checked or not, the side BLACK, WHITE or NO_SIDE and
// the count 1-4 or NO_COUNT.
SettingsButtons with_handicap(SettingsButtons buttons, bool checked, int side, int count);
// The dialog as it opens: 先手, 黒, CPU.
inline SettingsButtons default_settings() {
    return settings_buttons(CPU, BLACK, FIRST);
}

// The centre pixel of column (or row) line 1-8.
unsigned centre_pixel(int line);
// A click on the centre of the square with that index.
void click_square(int index);

// The program as it starts: the start position inside the ring, no game, the cursor on the
// top-left square and not shown, the main window started, nothing recorded, the double at its
// defaults.
void start_the_program();

// One event of the double's record as a line of match control's steps, e.g.
// "message 黒のパーフェクト勝ちです。"; a show_board is a "redraw".
std::string describe(const ServiceEvent& event);
// The same event as the primitive called, e.g. "name_board_cell 19 4列3行 黒"; what the
// double does in reply is in brackets: "(yes)", "(OK)", "(tick)".
std::string describe_primitive(const ServiceEvent& event);
// The record since the double's last reset, one line per event.
std::vector<std::string> recorded();
// The same record as the primitives called, one line each.
std::vector<std::string> recorded_primitives();
// Only the texts of the message boxes, in the order they opened.
std::vector<std::string> recorded_messages();

// Every match test starts with the program as it starts.
struct MatchTest : ::testing::Test {
    void SetUp() override { start_the_program(); }
};
