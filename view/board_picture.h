// The board picture, described once for every front end as a short list of shapes at the
// scale the picture is drawn at: the green ground, the grid lines with their caps, one circle
// per square, and the keyboard cursor's ring. A front end only fills the shapes in the order
// given and copies the result to its window, so no two front ends can differ in what is drawn
// where, at any scale.
//
// Shapes are in device pixels. At scale s (device pixels per board pixel) a device pixel
// belongs to a shape when its centre lies inside the shape drawn s times as large: at scale 1
// the pixels are the board's own, and at any other scale every edge stays as sharp.
#pragma once

#include <cstdint>

#include "rules/board.h"
#include "view/board_geometry.h"

// Colours as 0xRRGGBB.
constexpr uint32_t BOARD_GREEN = 0x008000;
constexpr uint32_t GRID_BLACK = 0x000000;
constexpr uint32_t DISC_BLACK_COLOUR = 0x000000;
constexpr uint32_t DISC_WHITE_COLOUR = 0xFFFFFF;
// The cursor's ring, light against the green ground and the black grid.
constexpr uint32_t CURSOR_COLOUR = 0xFFFFFF;

enum ShapeKind : int {
    SHAPE_GROUND,     // the whole drawing surface, filled with fill
    SHAPE_RECTANGLE,  // the pixels left <= x < right, top <= y < bottom, filled with fill
    SHAPE_DISC,       // a circle: the pixels whose centres lie within radius of the centre, in
                      // outline, and those within inner_radius of it then in fill; all of them
                      // lie in the box left <= x < right, top <= y < bottom
};

struct Shape {
    ShapeKind kind;
    int left;
    int top;
    int right;
    int bottom;
    uint32_t fill;
    uint32_t outline;
    double centre_x;
    double centre_y;
    double radius;
    double inner_radius;
};

// A grid line is a GRID_LINE_WIDTH band from one end point to the other, and one more pixel on
// its centre line beyond each end: the caps a round pen of that width gives.
constexpr int SHAPES_PER_GRID_LINE = 3;
constexpr int FRAME_SHAPE_COUNT = 1 + 2 * GRID_LINE_COUNT * SHAPES_PER_GRID_LINE;
// The cursor's ring: its four sides.
constexpr int CURSOR_SHAPE_COUNT = 4;
// A disc's outline ring, in board pixels.
constexpr int DISC_OUTLINE_WIDTH = 1;
// The ring of the keyboard cursor, in board pixels.
constexpr int CURSOR_LINE_WIDTH = 1;

// The first device pixel whose centre lies at or beyond board coordinate v at scale.
int device_pixel(double v, double scale);

// What is drawn once for each back buffer: the ground, then the horizontal grid lines from the
// top, then the vertical ones from the left. Returns FRAME_SHAPE_COUNT.
int describe_board_frame(double scale, Shape shapes[FRAME_SHAPE_COUNT]);

// What is drawn after every change of b: for each column 1-8 and, within it, each row 1-8, a
// black or white disc, or a circle in the board's green on an empty square so that a disc that
// was there disappears. A marked square gets nothing: the legal moves are never shown, and a
// marked square always still shows the ground. Returns the number of shapes.
int describe_discs(const Board b, double scale, Shape shapes[PLAYABLE_SQUARES]);

// What a redraw draws: the shapes of describe_discs for the squares whose picture differs from
// what drawn says they show, and drawn then says what they show. A square NOT_DRAWN in drawn
// (a new back buffer's) is drawn whatever it holds, except a marked one, which keeps showing the
// ground. Returns the number of shapes.
constexpr int8_t NOT_DRAWN = -1;
int describe_changed_discs(const Board b, Board drawn, double scale,
                           Shape shapes[PLAYABLE_SQUARES]);

// The keyboard cursor on the square in column, row: a CURSOR_LINE_WIDTH ring between the
// square's disc box and the grid lines around it (cursor_box), drawn over the picture where
// the platform shows it. Returns CURSOR_SHAPE_COUNT.
int describe_cursor(int column, int row, double scale, Shape shapes[CURSOR_SHAPE_COUNT]);
