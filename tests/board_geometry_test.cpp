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

// The frame at scale 1: the ground first, then the nine horizontal lines from the top, then
// the nine vertical ones from the left, each a 3-pixel band from the first to the last grid
// line and a cap pixel beyond each end on its centre line.
TEST(BoardPicture, FrameIsTheGroundThenTheHorizontalThenTheVerticalLinesWithTheirCaps) {
    Shape shapes[FRAME_SHAPE_COUNT];
    ASSERT_EQ(describe_board_frame(1.0, shapes), FRAME_SHAPE_COUNT);
    EXPECT_EQ(shapes[0].kind, SHAPE_GROUND);
    EXPECT_EQ(shapes[0].fill, 0x008000u);
    const auto box = [](const Shape& shape) {
        EXPECT_EQ(shape.kind, SHAPE_RECTANGLE);
        EXPECT_EQ(shape.fill, 0x000000u);
        return std::vector<int>{shape.left, shape.top, shape.right, shape.bottom};
    };
    for (int k = 0; k < 9; ++k) {
        SCOPED_TRACE(testing::Message() << "line " << k);
        const Shape* across = shapes + 1 + 3 * k;
        const Shape* down = shapes + 28 + 3 * k;
        const int at = 50 + 53 * k;
        EXPECT_EQ(box(across[0]), (std::vector<int>{50, at - 1, 475, at + 2}));
        EXPECT_EQ(box(across[1]), (std::vector<int>{49, at, 50, at + 1}));
        EXPECT_EQ(box(across[2]), (std::vector<int>{475, at, 476, at + 1}));
        EXPECT_EQ(box(down[0]), (std::vector<int>{at - 1, 50, at + 2, 475}));
        EXPECT_EQ(box(down[1]), (std::vector<int>{at, 49, at + 1, 50}));
        EXPECT_EQ(box(down[2]), (std::vector<int>{at, 475, at + 1, 476}));
    }
}

// Column by column; a disc or a green circle in each box; nothing on a marked square.
TEST(BoardPicture, DiscsFollowTheBoardAndMarksAreNotDrawn) {
    Board b;
    set_start_position(b);
    mark_legal_moves(b, BLACK);  // 34, 43, 56 and 65
    Shape shapes[PLAYABLE_SQUARES];
    ASSERT_EQ(describe_discs(b, 1.0, shapes), PLAYABLE_SQUARES - 4);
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
            EXPECT_EQ(
                (std::vector<double>{disc.centre_x, disc.centre_y, disc.radius, disc.inner_radius}),
                (std::vector<double>{53.0 * column + 24, 53.0 * row + 24, 24, 23}));
        }
    }
}

// A redraw draws only the squares whose picture changed: after d3 the played square and the
// flipped one; a new back buffer's squares all, and a marked square keeps what it showed.
TEST(BoardPicture, ChangedDiscsAreTheSquaresWhosePictureChanged) {
    Board drawn;
    for (int8_t& cell : drawn) {
        cell = NOT_DRAWN;
    }
    Board b;
    set_start_position(b);
    Shape shapes[PLAYABLE_SQUARES];
    EXPECT_EQ(describe_changed_discs(b, drawn, 1.0, shapes), PLAYABLE_SQUARES);
    EXPECT_EQ(describe_changed_discs(b, drawn, 1.0, shapes), 0);
    mark_legal_moves(b, BLACK);
    EXPECT_EQ(describe_changed_discs(b, drawn, 1.0, shapes), 0);

    play_move(b, 4, 3, BLACK);  // takes d4
    mark_legal_moves(b, WHITE);
    ASSERT_EQ(describe_changed_discs(b, drawn, 1.0, shapes), 2);
    EXPECT_EQ((std::vector<int>{shapes[0].left, shapes[0].top, static_cast<int>(shapes[0].fill)}),
              (std::vector<int>{53 * 4, 53 * 3, 0x000000}));
    EXPECT_EQ((std::vector<int>{shapes[1].left, shapes[1].top, static_cast<int>(shapes[1].fill)}),
              (std::vector<int>{53 * 4, 53 * 4, 0x000000}));

    // Back to the start: the two squares again, d3 now blank.
    set_start_position(b);
    ASSERT_EQ(describe_changed_discs(b, drawn, 1.0, shapes), 2);
    EXPECT_EQ(shapes[0].fill, 0x008000u);
    EXPECT_EQ(shapes[1].fill, 0xFFFFFFu);
}

// A device pixel belongs to a shape when its centre lies inside it: the first pixel at or
// beyond a board coordinate, at whole and fractional scales.
TEST(BoardPicture, DevicePixelsByTheirCentres) {
    struct PixelCase {
        double v;
        double scale;
        int pixel;
    };
    // clang-format off
    const PixelCase cases[] = {
        // v    scale  pixel
        {0,     1.0,   0},
        {53,    1.0,   53},
        {53,    2.0,   106},
        {53,    3.0,   159},
        {1,     1.5,   1},    // centre 1.5 lies at board 1.0
        {3,     1.5,   4},    // board 3 is device 4.5: pixel 4's centre
        {7,     1.5,   10},
        {1,     0.5,   0},
        {532,   2.2,   1170},
    };
    // clang-format on
    for (const PixelCase& c : cases) {
        EXPECT_EQ(device_pixel(c.v, c.scale), c.pixel) << c.v << " at " << c.scale;
    }
}

// At scale N every shape is N times the scale-1 one, so the picture is the same at every
// whole scale, only finer.
TEST(BoardPicture, WholeScalesMultiplyEveryShape) {
    Board b;
    set_start_position(b);
    for (int scale : {2, 3}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        Shape one[FRAME_SHAPE_COUNT + PLAYABLE_SQUARES + CURSOR_SHAPE_COUNT];
        Shape many[FRAME_SHAPE_COUNT + PLAYABLE_SQUARES + CURSOR_SHAPE_COUNT];
        int count = describe_board_frame(1.0, one);
        count += describe_discs(b, 1.0, one + count);
        count += describe_cursor(4, 5, 1.0, one + count);
        int scaled = describe_board_frame(scale, many);
        scaled += describe_discs(b, scale, many + scaled);
        scaled += describe_cursor(4, 5, scale, many + scaled);
        ASSERT_EQ(scaled, count);
        for (int i = 0; i < count; ++i) {
            SCOPED_TRACE(testing::Message() << "shape " << i);
            EXPECT_EQ(many[i].kind, one[i].kind);
            EXPECT_EQ((std::vector<int>{many[i].left, many[i].top, many[i].right, many[i].bottom}),
                      (std::vector<int>{scale * one[i].left, scale * one[i].top,
                                        scale * one[i].right, scale * one[i].bottom}));
            EXPECT_EQ(many[i].radius, scale * one[i].radius);
            EXPECT_EQ(many[i].inner_radius, scale * one[i].inner_radius);
        }
    }
}

// The cursor's four sides cover exactly the 1-pixel ring of its box, in white.
TEST(BoardPicture, CursorIsTheRingOfItsBox) {
    Shape sides[CURSOR_SHAPE_COUNT];
    ASSERT_EQ(describe_cursor(3, 6, 1.0, sides), CURSOR_SHAPE_COUNT);
    const CursorBox box = cursor_box(3, 6);
    for (int y = box.top - 1; y <= box.bottom; ++y) {
        for (int x = box.left - 1; x <= box.right; ++x) {
            bool covered = false;
            for (const Shape& side : sides) {
                EXPECT_EQ(side.kind, SHAPE_RECTANGLE);
                EXPECT_EQ(side.fill, 0xFFFFFFu);
                covered = covered ||
                          (x >= side.left && x < side.right && y >= side.top && y < side.bottom);
            }
            const bool inside_box =
                x >= box.left && x < box.right && y >= box.top && y < box.bottom;
            const bool on_ring = inside_box && (x == box.left || x == box.right - 1 ||
                                                y == box.top || y == box.bottom - 1);
            ASSERT_EQ(covered, on_ring) << "(" << x << ", " << y << ")";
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
