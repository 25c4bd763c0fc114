// Counts heap allocations while whole games run through match control (the new-game command,
// clicks, the computer's ticks, passes, the end of the game) and requires none: the game
// logic works on global boards and fixed tables only.
#include <gtest/gtest.h>

#include <cstdlib>

#include "match/main_window.h"
#include "match/new_game.h"
#include "match/turn_controller.h"
#include "rules/board.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/game_drivers.h"
#include "tests/support/match_support.h"
#include "tests/support/platform_double.h"

namespace {

// Kept where the compiler cannot see them unused, so that the allocations below stay.
void* volatile kept_pointer = nullptr;

// The counter sees both ways into the heap; without this the zero below would prove nothing.
TEST(AllocationCounter, SeesNewAndMalloc) {
    start_counting_allocations();
    kept_pointer = new int(7);
    delete static_cast<int*>(kept_pointer);
    kept_pointer = std::malloc(16);
    std::free(kept_pointer);
    EXPECT_EQ(stop_counting_allocations(), 2);
}

struct GameCase {
    const char* name;
    SettingsButtons buttons;
    long box_open_ms;  // message boxes held open this long, so that ticks arrive inside them
};

// One game to its end through the entry points: a Cancel first, then OK with the case's
// buttons; the people click a non-move now and then and otherwise a marked square, the
// computer plays on its ticks.
TEST(NoAllocation, WholeGamesThroughMatchControl) {
    const GameCase cases[] = {
        {"CPU, black, first", settings_buttons(CPU, BLACK, FIRST), 0},
        {"CPU, black, second", settings_buttons(CPU, BLACK, SECOND), 0},
        {"CPU, white, first, boxes open 1400 ms", settings_buttons(CPU, WHITE, FIRST), 1400},
        {"CPU, white, second, handicap black 4",
         with_handicap(settings_buttons(CPU, WHITE, SECOND), true, BLACK, 4), 0},
        {"CPU, black, first, handicap white 3",
         with_handicap(settings_buttons(CPU, BLACK, FIRST), true, WHITE, 3), 700},
        {"two people, black, first", settings_buttons(HUMAN, BLACK, FIRST), 0},
        {"two people, white, second, handicap white 2",
         with_handicap(settings_buttons(HUMAN, WHITE, SECOND), true, WHITE, 2), 0},
    };
    for (const GameCase& c : cases) {
        SCOPED_TRACE(c.name);
        start_the_program();
        double_set_message_box_open_ms(c.box_open_ms);
        MatchGame game = {12345, true, nullptr};

        start_counting_allocations();
        double_set_dialog_cancel();
        handle_new_game();
        double_set_dialog_ok(c.buttons);
        handle_new_game();
        const int moves = play_match_to_the_end(&game);
        const long allocations = stop_counting_allocations();

        EXPECT_EQ(turn, NO_GAME) << "the game did not end";
        EXPECT_GT(moves, 0);
        EXPECT_EQ(allocations, 0) << moves << " moves";
    }
    double_reset();
}

}  // namespace
