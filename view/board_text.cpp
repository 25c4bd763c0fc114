/*
 * Builds the Japanese sentences about squares, moves, turns and new games in buffers the caller
 * owns, and works out which move was made by comparing two positions. tell_move ties these
 * together: it looks for a placed disc, words it with describe_move and then brings the caller's
 * remembered position up to date. tell_turn extends a sentence already in the buffer, so it has to
 * come after the call that wrote it.
 */
#include "view/board_text.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr char BLACK_WORD[] = "黒";
constexpr char WHITE_WORD[] = "白";
constexpr char EMPTY_WORD[] = "空き";
constexpr char SQUARE_FORMAT[] = "%d列%d行 %s";
constexpr char MOVE_FORMAT[] = "%sが%d列%d行に置きました";
constexpr char TURN_FORMAT[] = " %sの番です";
constexpr char GAME_AGAINST_COMPUTER_FORMAT[] = "あなたは%s CPUは%sです %sが先手です";
constexpr char YOU_WORD[] = "あなた";
constexpr char COMPUTER_WORD[] = "CPU";
constexpr char TWO_PERSON_GAME_FORMAT[] = "二人で対戦します %sが先手です";

bool is_disc(int code) {
    return code == BLACK || code == WHITE;
}

const char* colour_word(int colour) {
    return colour == BLACK ? BLACK_WORD : WHITE_WORD;
}

const char* content_word(int code) {
    switch (code) {
        case BLACK:
            return BLACK_WORD;
        case WHITE:
            return WHITE_WORD;
        default:
            return EMPTY_WORD;
    }
}

}  // namespace

void describe_square(const Board b, int column, int row, char text[SQUARE_TEXT_CAPACITY]) {
    std::snprintf(text, SQUARE_TEXT_CAPACITY, SQUARE_FORMAT, column, row,
                  content_word(b[square_index(column, row)]));
}

void describe_move(int colour, int column, int row, char text[MOVE_TEXT_CAPACITY]) {
    std::snprintf(text, MOVE_TEXT_CAPACITY, MOVE_FORMAT, colour_word(colour), column, row);
}

void tell_turn(int colour, char text[MOVE_TEXT_CAPACITY]) {
    // text must already hold a terminated string shorter than the capacity, or the remaining room
    // would be computed wrongly.
    const size_t length = std::strlen(text);
    std::snprintf(text + length, MOVE_TEXT_CAPACITY - length, TURN_FORMAT, colour_word(colour));
}

void describe_new_game(int player, int first, char text[MOVE_TEXT_CAPACITY]) {
    // Tested first because colour_word gives the white word for any value but BLACK, and two
    // people have no single opponent colour.
    if (player == TWO_PEOPLE) {
        std::snprintf(text, MOVE_TEXT_CAPACITY, TWO_PERSON_GAME_FORMAT, colour_word(first));
        return;
    }
    std::snprintf(text, MOVE_TEXT_CAPACITY, GAME_AGAINST_COMPUTER_FORMAT, colour_word(player),
                  colour_word(opponent_of(player)), player == first ? YOU_WORD : COMPUTER_WORD);
}

bool find_placed_disc(const Board before, const Board after, PlacedDisc* placed) {
    int appeared = 0;
    PlacedDisc found = {};
    for (int row = FIRST_LINE; row <= LAST_LINE; ++row) {
        for (int column = FIRST_LINE; column <= LAST_LINE; ++column) {
            const int index = square_index(column, row);
            const bool was_disc = is_disc(before[index]);
            const bool is_now_disc = is_disc(after[index]);
            // Discs that were turned over still count as discs on both boards, so they neither end
            // the search nor add to appeared.
            if (was_disc && !is_now_disc) {
                return false;
            }
            if (!was_disc && is_now_disc) {
                ++appeared;
                found = {column, row, after[index]};
            }
        }
    }
    if (appeared != 1) {
        return false;
    }
    *placed = found;
    return true;
}

bool tell_move(Board told, const Board now, char text[MOVE_TEXT_CAPACITY]) {
    PlacedDisc placed = {};
    const bool moved = find_placed_disc(told, now, &placed);
    if (moved) {
        describe_move(placed.colour, placed.column, placed.row, text);
    }
    // Copied only after the comparison, and even when no move was found: if two discs appeared at
    // once, nothing is told, but the next single move is still recognised.
    copy_board_cells(now, told);
    return moved;
}
