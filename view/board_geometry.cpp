// The square under a client-area point, and the cursor's outline. Each band starts one pixel right
// of (below) a grid line and ends on the next one, so a point on a grid line belongs to the square
// to its left (above it); the first grid line and the two pixels after it lie outside the board.
#include "view/board_geometry.h"

namespace {

constexpr unsigned FIRST_BAND_START = SQUARE_PITCH;  // left (top) edge of square 1's disc box
constexpr unsigned BAND_OFFSET = GRID_ORIGIN + 1;    // first pixel after grid line 0
// The gap on each side between a disc box and the grid line beside it: one pixel.
constexpr int CURSOR_GAP = (SQUARE_PITCH - DISC_DIAMETER - GRID_LINE_WIDTH) / 2;

bool line_at(unsigned coordinate, int* line) {
    if (coordinate < FIRST_BAND_START || coordinate > static_cast<unsigned>(GRID_END)) {
        return false;
    }
    *line = static_cast<int>((coordinate - BAND_OFFSET) / SQUARE_PITCH) + 1;
    return true;
}

}  // namespace

bool square_at_point(unsigned x, unsigned y, int* column, int* row) {
    int found_column = 0;
    int found_row = 0;
    if (!line_at(x, &found_column) || !line_at(y, &found_row)) {
        return false;
    }
    *column = found_column;
    *row = found_row;
    return true;
}

CursorBox cursor_box(int column, int row) {
    const int left = disc_box_origin(column) - CURSOR_GAP;
    const int top = disc_box_origin(row) - CURSOR_GAP;
    return {left, top, left + DISC_DIAMETER + 2 * CURSOR_GAP, top + DISC_DIAMETER + 2 * CURSOR_GAP};
}
