// The board picture, described once for every front end as a short list of shapes: the green
// ground, the nine and nine grid lines, and one circle per square. A front end paints the
// shapes in the order given, each with its own drawing calls, so no two front ends can differ
// in what is drawn where.
#pragma once

#include <cstdint>

#include "rules/board.h"
#include "view/board_geometry.h"

// Colours as 0xRRGGBB.
constexpr uint32_t BOARD_GREEN = 0x008000;
constexpr uint32_t GRID_BLACK = 0x000000;
constexpr uint32_t DISC_BLACK_COLOUR = 0x000000;
constexpr uint32_t DISC_WHITE_COLOUR = 0xFFFFFF;

enum ShapeKind : int {
    SHAPE_GROUND,  // the whole drawing surface, filled with fill
    SHAPE_LINE,    // a GRID_LINE_WIDTH line in fill, centred on (left, top) to (right, bottom)
    SHAPE_DISC,    // a circle filling the box left <= x < right, top <= y < bottom: its inside
                   // in fill, its 1-pixel outline in outline
};

struct Shape {
    ShapeKind kind;
    int left;
    int top;
    int right;
    int bottom;
    uint32_t fill;
    uint32_t outline;
};

constexpr int FRAME_SHAPE_COUNT = 1 + 2 * GRID_LINE_COUNT;

// What is drawn once, when the window is created: the ground, then the horizontal grid lines
// from the top, then the vertical ones from the left. Returns FRAME_SHAPE_COUNT.
int describe_board_frame(Shape shapes[FRAME_SHAPE_COUNT]);

// What is drawn after every change of b: for each column 1-8 and, within it, each row 1-8, a
// black or white disc, or a circle in the board's green on an empty square so that a disc that
// was there disappears. A marked square gets nothing: the legal moves are never shown, and a
// marked square always still shows the ground. Returns the number of shapes.
int describe_discs(const Board b, Shape shapes[PLAYABLE_SQUARES]);
