#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "rules/board.h"
#include "view/board_geometry.h"
#include "view/board_picture.h"
#include "view/board_scale.h"

namespace {

// The screens players have (100 % to 250 %), one that is no multiple of 24 DPI, and the
// browser's phones.
const double SCALES[] = {1.25, 1.5, 1.75, 2.0, 2.5, 110.0 / 96, 3.0};
// Beyond the board area on both axes.
constexpr int FAR_COORDINATE = 700;

std::vector<int> edges(const DeviceBox& box) {
    return {box.left, box.top, box.right, box.bottom};
}

TEST(BoardScale, AtScaleOneEveryCoordinateIsItsOwn) {
    EXPECT_EQ(scale_at_dpi(BASE_DPI), 1.0);
    for (int p = 0; p < FAR_COORDINATE; ++p) {
        EXPECT_EQ(board_pixel(p, 1.0), p);
    }
    EXPECT_EQ(edges(board_area_at(1.0)), (std::vector<int>{0, 0, 532, 524}));
    EXPECT_EQ(cursor_line_width_at(1.0), 1);
    for (int column = FIRST_LINE; column <= LAST_LINE; ++column) {
        for (int row = FIRST_LINE; row <= LAST_LINE; ++row) {
            const CursorBox box = cursor_box(column, row);
            EXPECT_EQ(edges(cursor_box_at(column, row, 1.0)),
                      (std::vector<int>{box.left, box.top, box.right, box.bottom}));
            EXPECT_EQ(edges(disc_box_at(column, row, 1.0)),
                      (std::vector<int>{53 * column, 53 * row, 53 * column + 48, 53 * row + 48}));
        }
    }
}

// The board area a window asks for at the usual densities.
TEST(BoardScale, TheBoardAreaScalesWithTheDpi) {
    struct AreaCase {
        int dpi;
        int width;
        int height;
    };
    // clang-format off
    const AreaCase AREAS[] = {
        // dpi  width  height
        {120,   665,   655},
        {144,   798,   786},
        {168,   931,   917},
        {192,   1064,  1048},
    };
    // clang-format on
    for (const AreaCase& c : AREAS) {
        const DeviceBox area = board_area_at(scale_at_dpi(c.dpi));
        EXPECT_EQ(edges(area), (std::vector<int>{0, 0, c.width, c.height})) << c.dpi;
    }
}

// Every device pixel belongs to the board pixel whose device pixels hold it, so that a click
// goes to what is drawn under it.
TEST(BoardScale, EachDevicePixelMapsBackToItsBoardPixel) {
    for (double scale : SCALES) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        for (int p = 0; p < device_pixel(FAR_COORDINATE, scale); ++p) {
            const int b = board_pixel(p, scale);
            ASSERT_LE(device_pixel(b, scale), p) << "p = " << p;
            ASSERT_LT(p, device_pixel(b + 1, scale)) << "p = " << p;
        }
    }
}

// What each device pixel of the board area shows at a scale, painted from the shapes.
constexpr int NOTHING = 0;
constexpr int LINE = 1;
constexpr int DISC = 2;
constexpr int CURSOR = 3;

class DeviceCanvas {
public:
    explicit DeviceCanvas(double scale)
        : width_(board_area_at(scale).right),
          height_(board_area_at(scale).bottom),
          owners_(static_cast<size_t>(width_) * height_, NOTHING) {}

    // Counts the pixels already owned by another kind; paints the rest.
    int paint(const DeviceBox& box, int kind) {
        int overlaps = 0;
        for (int y = box.top; y < box.bottom; ++y) {
            for (int x = box.left; x < box.right; ++x) {
                if (x < 0 || y < 0 || x >= width_ || y >= height_) {
                    ++outside_;
                    continue;
                }
                int& owner = owners_[static_cast<size_t>(y) * width_ + x];
                overlaps += owner != NOTHING && owner != kind;
                owner = kind;
            }
        }
        return overlaps;
    }
    int owner(int x, int y) const { return owners_[static_cast<size_t>(y) * width_ + x]; }
    int outside() const { return outside_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_;
    int height_;
    std::vector<int> owners_;
    int outside_ = 0;
};

DeviceBox box_of(const Shape& shape) {
    return {shape.left, shape.top, shape.right, shape.bottom};
}

// At every scale: the grid lines are 3 x scale wide, rounded either way; the discs keep clear
// of the lines, the cursor's ring (the picture's, and the focus ring's width) of both; nothing
// falls outside the board area; a point on a disc box is on that box's square, and right of
// and below the drawing on none.
TEST(BoardScale, TheScaledPictureKeepsItsShapesApartAndPointsOnTheirSquares) {
    for (double scale : SCALES) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        DeviceCanvas canvas(scale);
        const double line_width = GRID_LINE_WIDTH * scale;
        Shape frame[FRAME_SHAPE_COUNT];
        const int frame_count = describe_board_frame(scale, frame);
        for (int i = 1; i < frame_count; ++i) {
            const Shape& part = frame[i];
            const int across = std::min(part.right - part.left, part.bottom - part.top);
            // Each line is its body, then its two caps.
            if ((i - 1) % SHAPES_PER_GRID_LINE == 0) {
                EXPECT_TRUE(across == std::floor(line_width) || across == std::ceil(line_width))
                    << "a line " << across << " pixels wide";
            }
            canvas.paint(box_of(part), LINE);
        }
        Board full;
        for (int i = 0; i < BOARD_CELLS; ++i) {
            full[i] = BLACK;
        }
        Shape discs[PLAYABLE_SQUARES];
        ASSERT_EQ(describe_discs(full, scale, discs), PLAYABLE_SQUARES);
        for (int column = FIRST_LINE; column <= LAST_LINE; ++column) {
            for (int row = FIRST_LINE; row <= LAST_LINE; ++row) {
                const DeviceBox box = disc_box_at(column, row, scale);
                const Shape& disc = discs[(column - FIRST_LINE) * 8 + (row - FIRST_LINE)];
                ASSERT_EQ(edges(box), edges(box_of(disc)));
                EXPECT_EQ(canvas.paint(box, DISC), 0) << "a disc box over a line";
                for (int y = box.top; y < box.bottom; ++y) {
                    for (int x = box.left; x < box.right; ++x) {
                        int seen_column = 0;
                        int seen_row = 0;
                        ASSERT_TRUE(square_at_point(board_pixel(x, scale), board_pixel(y, scale),
                                                    &seen_column, &seen_row));
                        ASSERT_EQ(seen_column, column) << x << ", " << y;
                        ASSERT_EQ(seen_row, row) << x << ", " << y;
                    }
                }
            }
        }
        const int ring = cursor_line_width_at(scale);
        for (int column = FIRST_LINE; column <= LAST_LINE; ++column) {
            for (int row = FIRST_LINE; row <= LAST_LINE; ++row) {
                SCOPED_TRACE(testing::Message() << "the cursor on " << column << ", " << row);
                Shape sides[CURSOR_SHAPE_COUNT];
                int overlaps = 0;
                for (int i = 0; i < describe_cursor(column, row, scale, sides); ++i) {
                    overlaps += canvas.paint(box_of(sides[i]), CURSOR);
                }
                const DeviceBox box = cursor_box_at(column, row, scale);
                overlaps += canvas.paint({box.left, box.top, box.right, box.top + ring}, CURSOR);
                overlaps +=
                    canvas.paint({box.left, box.bottom - ring, box.right, box.bottom}, CURSOR);
                overlaps += canvas.paint({box.left, box.top, box.left + ring, box.bottom}, CURSOR);
                overlaps +=
                    canvas.paint({box.right - ring, box.top, box.right, box.bottom}, CURSOR);
                EXPECT_EQ(overlaps, 0) << "the ring covers a line or a disc box";
            }
        }
        EXPECT_EQ(canvas.outside(), 0);
        const int drawing_end = device_pixel(GRID_END + GRID_LINE_WIDTH / 2 + 2, scale);
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = y < drawing_end ? drawing_end : 0; x < canvas.width(); ++x) {
                ASSERT_EQ(canvas.owner(x, y), NOTHING) << x << ", " << y;
                int column = 0;
                int row = 0;
                ASSERT_FALSE(
                    square_at_point(board_pixel(x, scale), board_pixel(y, scale), &column, &row))
                    << x << ", " << y;
            }
        }
    }
}

}  // namespace
