/*
 * Turns a position into filled shapes in device pixels, listed in the order they are to be
 * painted. Edges are placed by device_pixel, so shapes that share a board coordinate meet without
 * a gap or overlap at any scale. The caller supplies the arrays and gets back the number of
 * entries filled. No state is kept here: what a redraw may skip is recorded in the caller's drawn
 * board, which describe_changed_discs reads and updates.
 */
#include "view/board_picture.h"

#include <cmath>

namespace {

// A GRID_LINE_WIDTH line covers its centre row or column and this many on either side.
constexpr int LINE_HALF_WIDTH = GRID_LINE_WIDTH / 2;
// A cap reaches this far beyond the line's end point.
constexpr int CAP_LENGTH = 1;
constexpr double PIXEL_CENTRE = 0.5;

// The board rectangle left <= x < right, top <= y < bottom at scale.
Shape rectangle(int left, int top, int right, int bottom, uint32_t colour, double scale) {
    Shape shape = {};
    shape.kind = SHAPE_RECTANGLE;
    shape.left = device_pixel(left, scale);
    shape.top = device_pixel(top, scale);
    shape.right = device_pixel(right, scale);
    shape.bottom = device_pixel(bottom, scale);
    shape.fill = colour;
    shape.outline = colour;
    return shape;
}

// Grid line k across the board (vertical false) or down it, with its caps.
int grid_line(int k, bool vertical, double scale, Shape* shapes) {
    const int at = grid_line_position(k);
    const int band_start = at - LINE_HALF_WIDTH;
    const int band_end = band_start + GRID_LINE_WIDTH;
    const int start_cap = GRID_ORIGIN - CAP_LENGTH;
    const int end_cap = GRID_END + 1;
    if (vertical) {
        shapes[0] = rectangle(band_start, GRID_ORIGIN, band_end, GRID_END + 1, GRID_BLACK, scale);
        shapes[1] = rectangle(at, start_cap, at + 1, GRID_ORIGIN, GRID_BLACK, scale);
        shapes[2] = rectangle(at, end_cap, at + 1, end_cap + CAP_LENGTH, GRID_BLACK, scale);
    } else {
        shapes[0] = rectangle(GRID_ORIGIN, band_start, GRID_END + 1, band_end, GRID_BLACK, scale);
        shapes[1] = rectangle(start_cap, at, GRID_ORIGIN, at + 1, GRID_BLACK, scale);
        shapes[2] = rectangle(end_cap, at, end_cap + CAP_LENGTH, at + 1, GRID_BLACK, scale);
    }
    return SHAPES_PER_GRID_LINE;
}

Shape disc(int column, int row, uint32_t colour, double scale) {
    const int left = disc_box_origin(column);
    const int top = disc_box_origin(row);
    const double radius = DISC_DIAMETER / 2.0;
    Shape shape = rectangle(left, top, left + DISC_DIAMETER, top + DISC_DIAMETER, colour, scale);
    shape.kind = SHAPE_DISC;
    // Only the box is rounded to device pixels. The centre and radii stay fractional, so the
    // circle keeps its true shape at any scale. Column 1 at scale 1 has box 53 to 101 (exclusive),
    // centre 77 and radii 24 and 23.
    shape.centre_x = (left + radius) * scale;
    shape.centre_y = (top + radius) * scale;
    shape.radius = radius * scale;
    shape.inner_radius = (radius - DISC_OUTLINE_WIDTH) * scale;
    return shape;
}

}  // namespace

// Pixel p has its centre at p + 0.5, hence the ceiling of v * scale - 0.5. At scale 1.5,
// coordinate 53 falls on 79.5, the centre of pixel 79, and 79 is the result.
int device_pixel(double v, double scale) {
    return static_cast<int>(std::ceil(v * scale - PIXEL_CENTRE));
}

int describe_board_frame(double scale, Shape shapes[FRAME_SHAPE_COUNT]) {
    int count = 0;
    shapes[count] = {};
    shapes[count].kind = SHAPE_GROUND;
    shapes[count].fill = BOARD_GREEN;
    shapes[count].outline = BOARD_GREEN;
    ++count;
    for (int k = 0; k < GRID_LINE_COUNT; ++k) {
        count += grid_line(k, false, scale, shapes + count);
    }
    for (int k = 0; k < GRID_LINE_COUNT; ++k) {
        count += grid_line(k, true, scale, shapes + count);
    }
    return count;
}

int describe_discs(const Board b, double scale, Shape shapes[PLAYABLE_SQUARES]) {
    int count = 0;
    for (int column = FIRST_LINE; column <= LAST_LINE; ++column) {
        for (int row = FIRST_LINE; row <= LAST_LINE; ++row) {
            switch (b[square_index(column, row)]) {
                case WHITE:
                    shapes[count++] = disc(column, row, DISC_WHITE_COLOUR, scale);
                    break;
                case BLACK:
                    shapes[count++] = disc(column, row, DISC_BLACK_COLOUR, scale);
                    break;
                case EMPTY:
                    shapes[count++] = disc(column, row, BOARD_GREEN, scale);
                    break;
                default:  // a legal-move mark is not shown
                    break;
            }
        }
    }
    return count;
}

int describe_changed_discs(const Board b, Board drawn, double scale,
                           Shape shapes[PLAYABLE_SQUARES]) {
    // Every square that shows what it holds is passed on as a mark: describe_discs draws no mark.
    Board changed;
    for (int index = 0; index < BOARD_CELLS; ++index) {
        const int8_t cell = b[index];
        const bool shown = cell == EMPTY || cell == BLACK || cell == WHITE;
        changed[index] = shown && cell != drawn[index] ? cell : MARK;
        // A marked square leaves drawn alone because its picture has not changed: an empty square
        // that is marked and later unmarked still matches EMPTY and yields no shape.
        if (shown) {
            drawn[index] = cell;
        }
    }
    return describe_discs(changed, scale, shapes);
}

int describe_cursor(int column, int row, double scale, Shape shapes[CURSOR_SHAPE_COUNT]) {
    const CursorBox box = cursor_box(column, row);
    const int line = CURSOR_LINE_WIDTH;
    // In column 1 the ring spans 52 to 102 (exclusive). Each edge is rounded separately, so sides
    // can differ in width: at scale 1.5 the left one covers 78 to 79 and the right one 151 to 153.
    // The sides overlap at the corners, harmlessly, as they share one colour.
    shapes[0] = rectangle(box.left, box.top, box.right, box.top + line, CURSOR_COLOUR, scale);
    shapes[1] = rectangle(box.left, box.bottom - line, box.right, box.bottom, CURSOR_COLOUR, scale);
    shapes[2] = rectangle(box.left, box.top, box.left + line, box.bottom, CURSOR_COLOUR, scale);
    shapes[3] = rectangle(box.right - line, box.top, box.right, box.bottom, CURSOR_COLOUR, scale);
    return CURSOR_SHAPE_COUNT;
}
