/*
 * Turns grid geometry and a position into shape records that are painted in array order. The frame
 * does not depend on the position, while the discs are rebuilt from it and painted over that
 * frame. Both lists fill the caller's array from index 0 and return how many entries were written;
 * entries past that count are left untouched.
 */
#include "view/board_picture.h"

namespace {

Shape grid_line(int k, bool vertical) {
    const int at = grid_line_position(k);
    if (vertical) {
        return {SHAPE_LINE, at, GRID_ORIGIN, at, GRID_END, GRID_BLACK, GRID_BLACK};
    }
    return {SHAPE_LINE, GRID_ORIGIN, at, GRID_END, at, GRID_BLACK, GRID_BLACK};
}

// Right and bottom are exclusive: column 4, row 3 spans 212 to 260 across and 159 to 207 down.
Shape disc(int column, int row, uint32_t colour) {
    const int left = disc_box_origin(column);
    const int top = disc_box_origin(row);
    return {SHAPE_DISC, left, top, left + DISC_DIAMETER, top + DISC_DIAMETER, colour, colour};
}

}  // namespace

int describe_board_frame(Shape shapes[FRAME_SHAPE_COUNT]) {
    int count = 0;
    // The box stays zero because a ground shape fills the whole surface; painted later, it would
    // cover the grid.
    shapes[count++] = {SHAPE_GROUND, 0, 0, 0, 0, BOARD_GREEN, BOARD_GREEN};
    for (int k = 0; k < GRID_LINE_COUNT; ++k) {
        shapes[count++] = grid_line(k, false);
    }
    for (int k = 0; k < GRID_LINE_COUNT; ++k) {
        shapes[count++] = grid_line(k, true);
    }
    return count;
}

int describe_discs(const Board b, Shape shapes[PLAYABLE_SQUARES]) {
    int count = 0;
    for (int column = FIRST_LINE; column <= LAST_LINE; ++column) {
        for (int row = FIRST_LINE; row <= LAST_LINE; ++row) {
            switch (b[square_index(column, row)]) {
                case WHITE:
                    shapes[count++] = disc(column, row, DISC_WHITE_COLOUR);
                    break;
                case BLACK:
                    shapes[count++] = disc(column, row, DISC_BLACK_COLOUR);
                    break;
                case EMPTY:
                    shapes[count++] = disc(column, row, BOARD_GREEN);
                    break;
                // A mark takes no slot, so an index in the list does not identify a square.
                default:  // a legal-move mark is not shown
                    break;
            }
        }
    }
    return count;
}
