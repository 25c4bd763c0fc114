#include <gtest/gtest.h>

#include <vector>

#include "rules/board.h"
#include "view/board_geometry.h"
#include "view/board_picture.h"

namespace {

constexpr int NONE = 0;
constexpr int LAST_BAND = 8;

struct PointCase {
    unsigned x;
    unsigned y;
    int column;  // NONE when the point is on no square
    int row;
};

// Band edges of every line: the first and last pixel of each band, the pixels just outside
// the first and last band, and points far off the board.
// clang-format off
const PointCase POINT_CASES[] = {
    //  x      y      column row
    {0,     0,     NONE, NONE},
    {50,    200,   NONE, NONE},
    {52,    200,   NONE, NONE},
    {200,   52,    NONE, NONE},
    {53,    53,    1,    1},
    {103,   103,   1,    1},
    {104,   104,   2,    2},
    {156,   156,   2,    2},
    {157,   157,   3,    3},
    {209,   209,   3,    3},
    {210,   210,   4,    4},
    {262,   262,   4,    4},
    {263,   263,   5,    5},
    {315,   315,   5,    5},
    {316,   316,   6,    6},
    {368,   368,   6,    6},
    {369,   369,   7,    7},
    {421,   422,   7,    8},
    {422,   421,   8,    7},
    {474,   474,   8,    8},
    {53,    474,   1,    8},
    {474,   53,    8,    1},
    {475,   100,   NONE, NONE},
    {200,   475,   NONE, NONE},
    {474,   475,   NONE, NONE},
    {65535, 65535, NONE, NONE},
    {65535, 200,   NONE, NONE},
};
// clang-format on

TEST(SquareAtPoint, MapsEachBandAndItsEdges) {
    for (const PointCase& c : POINT_CASES) {
        int column = -1;
        int row = -1;
        const bool found = square_at_point(c.x, c.y, &column, &row);
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        EXPECT_EQ(found, c.column != NONE);
        if (c.column != NONE) {
            EXPECT_EQ(column, c.column);
            EXPECT_EQ(row, c.row);
        }
    }
}

// Walks every coordinate across the board once: each line's band is one unbroken run, the
// bands follow each other without a gap, and no pixel outside 53 ... 474 maps to a square.
TEST(SquareAtPoint, BandsCoverTheBoardWithoutGaps) {
    const unsigned band_start[LAST_BAND + 1] = {0, 53, 104, 157, 210, 263, 316, 369, 422};
    for (unsigned coordinate = 0; coordinate < 600; ++coordinate) {
        int column = 0;
        int row = 0;
        const bool found = square_at_point(coordinate, coordinate, &column, &row);
        int expected = NONE;
        for (int line = 1; line <= LAST_BAND; ++line) {
            if (coordinate >= band_start[line] && coordinate <= 474) {
                expected = line;
            }
        }
        SCOPED_TRACE(coordinate);
        ASSERT_EQ(found, expected != NONE);
        if (found) {
            EXPECT_EQ(column, expected);
            EXPECT_EQ(row, expected);
        }
    }
}

// The frame: the ground first, then the nine horizontal lines from the top, then the nine
// vertical ones from the left, each spanning the first to the last grid line.
TEST(BoardPicture, FrameIsTheGroundThenTheHorizontalThenTheVerticalLines) {
    Shape shapes[FRAME_SHAPE_COUNT];
    ASSERT_EQ(describe_board_frame(shapes), FRAME_SHAPE_COUNT);
    EXPECT_EQ(shapes[0].kind, SHAPE_GROUND);
    EXPECT_EQ(shapes[0].fill, 0x008000u);
    for (int k = 0; k < 9; ++k) {
        const Shape& across = shapes[1 + k];
        const Shape& down = shapes[10 + k];
        const int at = 50 + 53 * k;
        EXPECT_EQ(across.kind, SHAPE_LINE);
        EXPECT_EQ(down.kind, SHAPE_LINE);
        EXPECT_EQ(across.fill, 0x000000u);
        EXPECT_EQ(down.fill, 0x000000u);
        EXPECT_EQ((std::vector<int>{across.left, across.top, across.right, across.bottom}),
                  (std::vector<int>{50, at, 474, at}));
        EXPECT_EQ((std::vector<int>{down.left, down.top, down.right, down.bottom}),
                  (std::vector<int>{at, 50, at, 474}));
    }
}

// Column by column; a disc or a green circle in each box; nothing on a marked square.
TEST(BoardPicture, DiscsFollowTheBoardAndMarksAreNotDrawn) {
    Board b;
    set_start_position(b);
    mark_legal_moves(b, BLACK);  // 34, 43, 56 and 65
    Shape shapes[PLAYABLE_SQUARES];
    ASSERT_EQ(describe_discs(b, shapes), PLAYABLE_SQUARES - 4);
    int next = 0;
    for (int column = 1; column <= 8; ++column) {
        for (int row = 1; row <= 8; ++row) {
            const int8_t cell = b[square_index(column, row)];
            if (cell == MARK) {
                continue;
            }
            SCOPED_TRACE(testing::Message() << "column " << column << ", row " << row);
            const Shape& disc = shapes[next++];
            const uint32_t colour = cell == BLACK   ? 0x000000u
                                    : cell == WHITE ? 0xFFFFFFu
                                                    : 0x008000u;
            EXPECT_EQ(disc.kind, SHAPE_DISC);
            EXPECT_EQ(disc.fill, colour);
            EXPECT_EQ(disc.outline, colour);
            EXPECT_EQ((std::vector<int>{disc.left, disc.top, disc.right, disc.bottom}),
                      (std::vector<int>{53 * column, 53 * row, 53 * column + 48, 53 * row + 48}));
        }
    }
}

TEST(CursorBox, TheOutlineLiesBetweenTheDiscBoxAndTheGridLines) {
    for (int column = FIRST_LINE; column <= LAST_LINE; ++column) {
        for (int row = FIRST_LINE; row <= LAST_LINE; ++row) {
            const CursorBox box = cursor_box(column, row);
            // One pixel outside the disc box on every side ...
            EXPECT_EQ(box.left, disc_box_origin(column) - 1);
            EXPECT_EQ(box.top, disc_box_origin(row) - 1);
            EXPECT_EQ(box.right - 1, disc_box_origin(column) + DISC_DIAMETER);
            EXPECT_EQ(box.bottom - 1, disc_box_origin(row) + DISC_DIAMETER);
            // ... and one pixel inside the grid lines around the square.
            EXPECT_EQ(box.left - 1, grid_line_position(column - 1) + GRID_LINE_WIDTH / 2);
            EXPECT_EQ(box.right, grid_line_position(column) - GRID_LINE_WIDTH / 2);
        }
    }
}

}  // namespace
