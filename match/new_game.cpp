// The decision of the settings dialog's OK button.
#include "match/new_game.h"

#include "match/turn_controller.h"
#include "rules/board.h"

namespace {

constexpr int NO_CHOICE = 0;

}  // namespace

void apply_settings(const SettingsButtons& buttons) {
    // Asked in this order: "CPU" else "人間", "黒" else "白", and only "後手" of the order.
    const int chosen_colour = buttons.colour_black ? BLACK : WHITE;
    turn = static_cast<int8_t>(buttons.second ? opponent_of(chosen_colour) : chosen_colour);
    computer_colour =
        buttons.vs_cpu ? static_cast<int8_t>(opponent_of(chosen_colour)) : NO_COMPUTER;
    reset_board(board);

    if (!buttons.handicap) {
        return;
    }
    int side = NO_CHOICE;
    if (buttons.handicap_black) {
        side = BLACK;
    } else if (buttons.handicap_white) {
        side = WHITE;
    }
    int count = NO_CHOICE;
    for (int choice = 0; choice < CORNER_CHOICES; ++choice) {
        if (buttons.corners[choice]) {
            count = choice + 1;
            break;
        }
    }
    // Without a side the discs would have no colour: place none.
    if (side != NO_CHOICE && count != NO_CHOICE) {
        place_handicap_corners(board, count, side);
    }
}
