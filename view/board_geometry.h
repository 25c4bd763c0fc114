// Pixel geometry of the drawn board: grid lines, disc boxes, the square under a point and the
// keyboard cursor's outline.
#pragma once

constexpr int GRID_ORIGIN = 50;    // coordinate of the first grid line
constexpr int SQUARE_PITCH = 53;   // distance between neighbouring grid lines and discs
constexpr int GRID_END = 474;      // the ninth grid line
constexpr int DISC_DIAMETER = 48;  // width and height of a disc's bounding box
constexpr int GRID_LINE_WIDTH = 3;
constexpr int GRID_LINE_COUNT = 9;

// The board area: the client area a window gives the picture when it opens. Below the grid
// the ground shows as far as above it; right of the grid a little further.
constexpr int BOARD_AREA_RIGHT_MARGIN = 58;
constexpr int BOARD_AREA_WIDTH = GRID_END + BOARD_AREA_RIGHT_MARGIN;  // 532
constexpr int BOARD_AREA_HEIGHT = GRID_END + GRID_ORIGIN;             // 524

// Left (or top) edge of the disc box of column (or row) 1-8.
inline int disc_box_origin(int line) {
    return SQUARE_PITCH * line;
}
// Coordinate of grid line k, k = 0 ... 8.
inline int grid_line_position(int k) {
    return GRID_ORIGIN + SQUARE_PITCH * k;
}

// The square under client point (x, y): true with its column and row, or false for none.
bool square_at_point(unsigned x, unsigned y, int* column, int* row);

// The keyboard cursor's outline on the square in column, row: the 1-pixel ring between the
// square's disc box and the grid lines around it, so it never covers a disc. right and bottom
// are exclusive.
struct CursorBox {
    int left;
    int top;
    int right;
    int bottom;
};
CursorBox cursor_box(int column, int row);
