// Clicks and ticks in every state of a match: what each does to the board, to turn and to
// the window (messages, timer, redraws).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/computer_turn.h"
#include "match/turn_controller.h"
#include "rules/board.h"
#include "tests/support/board_diagram.h"
#include "tests/support/match_positions.h"
#include "tests/support/match_support.h"

namespace {

// clang-format off
const char FULL_AFTER_A1[] =
    "XXXXXXXX"
    "OOOOOOOO"
    "OOOOOOOO"
    "OOOOOOOO"
    "OOOOOOOO"
    "OOOOOOOO"
    "OOOOOOOO"
    "OOOOOOOO";

// Used for both colours: with SWAPPED the same diagram stands for a board full of white.
const char ALL_BLACK[] =
    "XXXXXXXX"
    "XXXXXXXX"
    "XXXXXXXX"
    "XXXXXXXX"
    "XXXXXXXX"
    "XXXXXXXX"
    "XXXXXXXX"
    "XXXXXXXX";

// Neither side can move. The only line that joins h8 to a black disc is the long diagonal to a1,
// whose other squares are empty, and both its ends are corners, which cannot be enclosed.
const char STUCK_AFTER_A1[] =
    "XXX-----"
    "--------"
    "--------"
    "--------"
    "--------"
    "--------"
    "--------"
    "-------O";
// clang-format on

const std::string BLACK_PASSES = std::string("message ") + BLACK_PASSES_TEXT;
// These strings have the form that describe gives a message event, so they can stand in an
// expected record. The case tables copy them while they are being initialised, and initialisation
// runs from top to bottom within a file, so the strings must stay above the tables.
const std::string WHITE_PASSES = std::string("message ") + WHITE_PASSES_TEXT;
const std::string BLACK_WINS_ALL = std::string("message ") + BLACK_PERFECT_WIN_TEXT;
const std::string WHITE_WINS_ALL = std::string("message ") + WHITE_PERFECT_WIN_TEXT;
// The line that describe gives for the closing of a message box. In the records here it directly
// follows the message, because no tick comes while the box is open.
const char CLOSED[] = "message closed";

// The order is black, then white, whoever made the move. A SWAPPED row therefore exchanges the
// numbers: FULL_AHEAD ends as (8, 56) when drawn as it stands and as (56, 8) when swapped.
std::string count_message(int black, int white) {
    return "message " + count_text(black, white);
}

// One diagram serves both colours: SWAPPED sets it up with black and white exchanged.
constexpr bool SWAPPED = true;
constexpr bool AS_DRAWN = false;
// Compared as a pointer, not as text. It tells ClickInEveryState to expect the case's own starting
// position again.
const char* const UNCHANGED = nullptr;

// Takes the board as a parameter so that a test can draw the live board and an expected one in the
// same way. Exchanging the discs together with the side to move leaves the same squares legal, so
// the marks in a diagram stay right when it is swapped.
void set_position(Board b, const char* diagram, bool swap) {
    set_diagram(b, diagram);
    if (swap) {
        swap_colours(b);
    }
}

// The board must hold exactly the marks of the side to move (none when no game runs).
void expect_marks_of_turn() {
    // The marking is done on a copy, so the live board stays as the handler left it. If its marks
    // already fit turn, marking again changes nothing and the two boards are equal; a mark that is
    // missing shows up as a difference.
    Board remarked;
    copy_board_cells(board, remarked);
    mark_legal_moves(remarked, turn);
    EXPECT_TRUE(boards_equal(board, remarked));
}

// Nothing happens after the message opens and the redraw comes after the move: every message
// opens with turn already at its final value and its title, every redraw shows the final
// discs.
void expect_messages_and_redraws_see_the_outcome(int8_t redraw_turn) {
    // Call this after the handler has returned: the counts and turn read here are the final ones,
    // and each event is held against them with the values it captured when it happened. A record
    // without messages or redraws passes with nothing to compare.
    const DiscCount discs = count_discs(board);
    for (int i = 0; i < double_event_count(); ++i) {
        const ServiceEvent& event = double_event(i);
        SCOPED_TRACE(describe(event));
        if (event.kind == EVENT_MESSAGE_OPEN) {
            // A message must open with the final turn, while a redraw may come earlier. When black
            // plays c8 in PASS_AHEAD, the redraw sees WHITE, then white passes and the message
            // already sees BLACK.
            EXPECT_EQ(event.turn, turn);
            EXPECT_STREQ(event.title, MESSAGE_TITLE);
        }
        if (event.kind == EVENT_REDRAW) {
            // The caller supplies this value because the two handlers differ: a click draws after
            // the turn has passed to the other side, a tick while it is still the computer's.
            EXPECT_EQ(event.turn, redraw_turn);
            // The drawn discs must include the new one and those it turned over. After a1 in
            // FULL_AHEAD that is 8 black and 56 white, not the 6 and 57 from before the move.
            EXPECT_EQ(event.black, discs.black);
            EXPECT_EQ(event.white, discs.white);
        }
    }
}

// One click with the state before and after it. The computer's colour has no expected value of its
// own, because a click must leave it alone even when it ends the game.
struct ClickCase {
    const char* name;
    const char* position;
    bool swap;
    int8_t turn;
    int8_t computer;
    // Window pixels, not square numbers, so that the edges can be tested: with y in row 3, x = 209
    // still belongs to c3 and x = 210 is the first pixel of d3.
    unsigned x;
    unsigned y;
    const char* expected_position;  // UNCHANGED for a click that is not a move
    int8_t expected_turn;
    std::vector<std::string> expected_record;
};

// Centre pixels of columns a-e and of rows 1-8.
const unsigned X_A = centre_pixel(1);
// Columns and rows go through the same function with lines counted from 1, so X_A equals Y_1, and
// the pair X_C, Y_8 is the centre of c8.
const unsigned X_C = centre_pixel(3);
const unsigned X_D = centre_pixel(4);
// With Y_3 this is e3, one of white's marked moves. The click there shows that even a legal square
// is refused while the computer is to move.
const unsigned X_E = centre_pixel(5);
const unsigned Y_1 = centre_pixel(1);
const unsigned Y_3 = centre_pixel(3);
const unsigned Y_4 = centre_pixel(4);
const unsigned Y_8 = centre_pixel(8);

// clang-format off
const ClickCase CLICK_CASES[] = {
    // name
    //  position                  colours   turn     computer     x    y     afterwards            turn     record
    // No game: before the first game, and after one.
    {"no game yet, on a square black could play",
     START_DIAGRAM,             AS_DRAWN, NO_GAME, NO_GAME,     X_D, Y_3,  UNCHANGED,            NO_GAME, {}},
    {"game over, on a square black could play",
     START_DIAGRAM,             AS_DRAWN, NO_GAME, WHITE,       X_D, Y_3,  UNCHANGED,            NO_GAME, {}},
    // The computer to move: only the wait restarts.
    {"computer to move, on its marked square",
     START_WHITE_MARKS,         AS_DRAWN, WHITE,   WHITE,       X_E, Y_3,  UNCHANGED,            WHITE,   {"timer start"}},
    {"computer to move, outside the board",
     START_WHITE_MARKS,         AS_DRAWN, WHITE,   WHITE,       0,   0,    UNCHANGED,            WHITE,   {"timer start"}},
    // A human to move: clicks that are not moves.
    {"human, at (0, 0)",
     START_BLACK_MARKS,         AS_DRAWN, BLACK,   WHITE,       0,   0,    UNCHANGED,            BLACK,   {}},
    {"human, left of the first band",
     START_BLACK_MARKS,         AS_DRAWN, BLACK,   WHITE,       52,  Y_4,  UNCHANGED,            BLACK,   {}},
    {"human, below the board",
     START_BLACK_MARKS,         AS_DRAWN, BLACK,   WHITE,       X_D, 475,  UNCHANGED,            BLACK,   {}},
    {"human, on a disc",
     START_BLACK_MARKS,         AS_DRAWN, BLACK,   WHITE,       X_D, Y_4,  UNCHANGED,            BLACK,   {}},
    {"human, on an unmarked empty square",
     START_BLACK_MARKS,         AS_DRAWN, BLACK,   WHITE,       X_A, Y_1,  UNCHANGED,            BLACK,   {}},
    {"human, on the grid line left of d3 (belongs to c3)",
     START_BLACK_MARKS,         AS_DRAWN, BLACK,   WHITE,       209, Y_3,  UNCHANGED,            BLACK,   {}},
    {"two people, on a disc",
     START_BLACK_MARKS,         AS_DRAWN, BLACK,   NO_COMPUTER, X_D, Y_4,  UNCHANGED,            BLACK,   {}},
    // A human to move: moves.
    {"human, d3 at its band's first pixel; the computer replies",
     START_BLACK_MARKS,         AS_DRAWN, BLACK,   WHITE,       210, Y_3,  AFTER_D3_WHITE_MARKS, WHITE,   {"redraw", "timer start"}},
    {"two people, d3; the other person moves",
     START_BLACK_MARKS,         AS_DRAWN, BLACK,   NO_COMPUTER, X_D, Y_3,  AFTER_D3_WHITE_MARKS, WHITE,   {"redraw"}},
    {"human black, c8; white must pass",
     PASS_AHEAD,                AS_DRAWN, BLACK,   WHITE,       X_C, Y_8,  PASS_AHEAD_AFTER_C8,  BLACK,   {"redraw", WHITE_PASSES, CLOSED}},
    {"human white, c8; black must pass",
     PASS_AHEAD,                SWAPPED,  WHITE,   BLACK,       X_C, Y_8,  PASS_AHEAD_AFTER_C8,  WHITE,   {"redraw", BLACK_PASSES, CLOSED}},
    {"two people, c8; white must pass",
     PASS_AHEAD,                AS_DRAWN, BLACK,   NO_COMPUTER, X_C, Y_8,  PASS_AHEAD_AFTER_C8,  BLACK,   {"redraw", WHITE_PASSES, CLOSED}},
    {"black takes white's last disc, 53 squares empty",
     PASS_AHEAD_AFTER_C8,       AS_DRAWN, BLACK,   WHITE,       X_A, Y_1,  WIPED_OUT_AFTER_A1,   NO_GAME, {"redraw", BLACK_WINS_ALL, CLOSED}},
    {"white takes black's last disc, 53 squares empty",
     PASS_AHEAD_AFTER_C8,       SWAPPED,  WHITE,   BLACK,       X_A, Y_1,  WIPED_OUT_AFTER_A1,   NO_GAME, {"redraw", WHITE_WINS_ALL, CLOSED}},
    {"two people, black takes white's last disc",
     PASS_AHEAD_AFTER_C8,       AS_DRAWN, BLACK,   NO_COMPUTER, X_A, Y_1,  WIPED_OUT_AFTER_A1,   NO_GAME, {"redraw", BLACK_WINS_ALL, CLOSED}},
    {"black fills the board",
     FULL_AHEAD,                AS_DRAWN, BLACK,   WHITE,       X_A, Y_1,  FULL_AFTER_A1,        NO_GAME, {"redraw", count_message(8, 56), CLOSED}},
    {"white fills the board",
     FULL_AHEAD,                SWAPPED,  WHITE,   BLACK,       X_A, Y_1,  FULL_AFTER_A1,        NO_GAME, {"redraw", count_message(56, 8), CLOSED}},
    {"black fills the board with black",
     FULL_OF_ONE_COLOUR_AHEAD,  AS_DRAWN, BLACK,   WHITE,       X_A, Y_1,  ALL_BLACK,            NO_GAME, {"redraw", BLACK_WINS_ALL, CLOSED}},
    {"white fills the board with white",
     FULL_OF_ONE_COLOUR_AHEAD,  SWAPPED,  WHITE,   BLACK,       X_A, Y_1,  ALL_BLACK,            NO_GAME, {"redraw", WHITE_WINS_ALL, CLOSED}},
    {"black's move leaves neither side a move",
     STUCK_AHEAD,               AS_DRAWN, BLACK,   WHITE,       X_A, Y_1,  STUCK_AFTER_A1,       NO_GAME, {"redraw", count_message(3, 1), CLOSED}},
    {"white's move leaves neither side a move",
     STUCK_AHEAD,               SWAPPED,  WHITE,   BLACK,       X_A, Y_1,  STUCK_AFTER_A1,       NO_GAME, {"redraw", count_message(1, 3), CLOSED}},
};
// clang-format on

TEST_F(MatchTest, ClickInEveryState) {
    for (const ClickCase& c : CLICK_CASES) {
        SCOPED_TRACE(c.name);
        // Clears the record of the case before. It also resets the board, turn and the computer's
        // colour, so it has to run before the case sets its own values.
        SetUp();
        set_position(board, c.position, c.swap);
        turn = c.turn;
        computer_colour = c.computer;
        Board expected;
        // The swap applies to the expected diagram as well. White's c8 in the swapped PASS_AHEAD
        // must give the swapped PASS_AHEAD_AFTER_C8, with a1 marked for white.
        set_position(expected, c.expected_position == UNCHANGED ? c.position : c.expected_position,
                     c.swap);

        // Message boxes open and close inside this call, so the record is complete when it
        // returns.
        handle_click(c.x, c.y);

        EXPECT_TRUE(boards_equal(board, expected));
        EXPECT_EQ(turn, c.expected_turn);
        EXPECT_EQ(computer_colour, c.computer);
        EXPECT_EQ(recorded(), c.expected_record);
        // This holds for refused clicks too: they must leave the marks of the side to move in
        // place.
        expect_marks_of_turn();
        // The turn has passed to the other side when the move is drawn.
        if (c.turn != NO_GAME) {
            // Left out without a game, where there is no opponent to name and the record must be
            // empty anyway. After a winning move the redraw still sees the opponent's turn;
            // NO_GAME comes only before the message.
            expect_messages_and_redraws_see_the_outcome(static_cast<int8_t>(opponent_of(c.turn)));
        }
    }
}

// Holds disc counts instead of an expected board, so a row does not depend on which move the
// computer picks. From the start position each of black's four moves turns over one disc and gives
// 4 and 1; in PASS_AHEAD both a1 and c8 give 9 and 1.
struct TickCase {
    const char* name;
    const char* position;
    bool swap;
    int8_t turn;
    int8_t computer;
    int8_t expected_turn;
    int expected_black;  // discs afterwards
    int expected_white;
    // The timer stops when the turn goes to a person. After a pass the computer moves again, so
    // there is no stop. A game ended by a full board or a lost last disc has none either, unlike
    // one where neither side can move.
    std::vector<std::string> expected_record;
};

// clang-format off
const TickCase TICK_CASES[] = {
    // name
    //  position                  colours   turn     computer     turn     discs afterwards  record
    // Not the computer's turn: nothing at all.
    {"no game yet",
     START_DIAGRAM,             AS_DRAWN, NO_GAME, NO_GAME,     NO_GAME, 2,  2,            {}},
    {"game over",
     START_DIAGRAM,             AS_DRAWN, NO_GAME, BLACK,       NO_GAME, 2,  2,            {}},
    {"a human to move",
     START_BLACK_MARKS,         AS_DRAWN, BLACK,   WHITE,       BLACK,   2,  2,            {}},
    {"two people",
     START_BLACK_MARKS,         AS_DRAWN, BLACK,   NO_COMPUTER, BLACK,   2,  2,            {}},
    // The computer moves.
    {"computer black, the human replies",
     START_DIAGRAM,             AS_DRAWN, BLACK,   BLACK,       WHITE,   4,  1,            {"redraw", "timer stop"}},
    {"computer white, the human replies",
     START_DIAGRAM,             AS_DRAWN, WHITE,   WHITE,       BLACK,   1,  4,            {"redraw", "timer stop"}},
    {"computer black, white must pass",
     PASS_AHEAD,                AS_DRAWN, BLACK,   BLACK,       BLACK,   9,  1,            {"redraw", WHITE_PASSES, CLOSED}},
    {"computer white, black must pass",
     PASS_AHEAD,                SWAPPED,  WHITE,   WHITE,       WHITE,   1,  9,            {"redraw", BLACK_PASSES, CLOSED}},
    {"computer black takes white's last disc",
     WIPE_OUT_AHEAD,            AS_DRAWN, BLACK,   BLACK,       NO_GAME, 3,  0,            {"redraw", BLACK_WINS_ALL, CLOSED}},
    {"computer white takes black's last disc",
     WIPE_OUT_AHEAD,            SWAPPED,  WHITE,   WHITE,       NO_GAME, 0,  3,            {"redraw", WHITE_WINS_ALL, CLOSED}},
    {"computer black fills the board",
     FULL_AHEAD,                AS_DRAWN, BLACK,   BLACK,       NO_GAME, 8,  56,           {"redraw", count_message(8, 56), CLOSED}},
    {"computer white fills the board",
     FULL_AHEAD,                SWAPPED,  WHITE,   WHITE,       NO_GAME, 56, 8,            {"redraw", count_message(56, 8), CLOSED}},
    {"computer black fills the board with black",
     FULL_OF_ONE_COLOUR_AHEAD,  AS_DRAWN, BLACK,   BLACK,       NO_GAME, 64, 0,            {"redraw", BLACK_WINS_ALL, CLOSED}},
    // Found through the pass rule, which is followed by the timer's stop.
    {"computer black leaves neither side a move",
     STUCK_AHEAD,               AS_DRAWN, BLACK,   BLACK,       NO_GAME, 3,  1,            {"redraw", count_message(3, 1), CLOSED, "timer stop"}},
    {"computer white leaves neither side a move",
     STUCK_AHEAD,               SWAPPED,  WHITE,   WHITE,       NO_GAME, 1,  3,            {"redraw", count_message(1, 3), CLOSED, "timer stop"}},
};
// clang-format on

TEST_F(MatchTest, TickInEveryState) {
    for (const TickCase& c : TICK_CASES) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Some of the computer's rows begin from START_DIAGRAM without marks, so the tick has to
        // find the legal moves by itself.
        set_position(board, c.position, c.swap);
        turn = c.turn;
        computer_colour = c.computer;
        Board before;
        // Must come before the tick, which changes the live board in place.
        copy_board_cells(board, before);

        handle_computer_tick();

        // An empty record means that it was not the computer's turn. Equal disc counts alone would
        // miss a change in the marks, so the whole board is compared.
        if (c.expected_record.empty()) {
            EXPECT_TRUE(boards_equal(board, before));
        }
        const DiscCount discs = count_discs(board);
        EXPECT_EQ(discs.black, c.expected_black);
        EXPECT_EQ(discs.white, c.expected_white);
        // Equals the computer's colour again after a pass, the person's colour after an ordinary
        // move and NO_GAME after the last one.
        EXPECT_EQ(turn, c.expected_turn);
        EXPECT_EQ(computer_colour, c.computer);
        EXPECT_EQ(recorded(), c.expected_record);
        // After an ordinary move these are the person's replies, after a pass the computer's own
        // next moves, and after the end there are none.
        expect_marks_of_turn();
        // The computer's move is drawn before the turn changes: with a black computer at the start
        // position the redraw sees BLACK, although turn is WHITE on return. Rows with an empty
        // record have no event to check.
        expect_messages_and_redraws_see_the_outcome(c.computer);
    }
}

}  // namespace
