/*
 * Works out which colour a client-area pixel must have for a position and checks a captured
 * picture against it. judge_board_picture puts the picture's pixels through expected_pixel one by
 * one, gathers faults by region and the extent of the ink by square, then tests the extents and
 * the cursor's ring and writes the report. centres_match and picture_diagram look at the centres
 * of the disc boxes alone. Pixel coordinates count from 0, while columns and rows run from
 * FIRST_LINE to LAST_LINE.
 */
#include "win32/e2e/board_picture.h"

#include <cstdio>
#include <cstring>

#include "view/board_geometry.h"

namespace {

// The drawing lies between these client coordinates on both axes; outside them all is ground.
constexpr int DRAWING_FIRST = GRID_ORIGIN - 1;
constexpr int DRAWING_LAST = GRID_END + 1;
// Integer division makes this 1 for a 3-pixel line, so a line at position p covers p - 1 to p + 1.
// It is the same one pixel that DRAWING_FIRST and DRAWING_LAST allow beyond the grid.
constexpr int HALF_LINE = GRID_LINE_WIDTH / 2;

// Inside this distance from the centre of a disc box a pixel is the disc's own colour; from the
// outer one on it is ground. Between the two lies the rim, where rasterisation decides.
constexpr double DISC_INNER_RADIUS = 22.5;
constexpr double DISC_OUTER_RADIUS = 25.0;

constexpr int REGION_GROUND = 0;
constexpr int REGION_GRID = 1;
constexpr int REGION_GAP = 2;
constexpr int REGION_FIRST_SQUARE = 3;
// The first three regions belong to the board as a whole and the squares follow them, so 64
// squares give 67 regions.
constexpr int REGION_COUNT = REGION_FIRST_SQUARE + PLAYABLE_SQUARES;
constexpr int REPORTED_REGIONS = 12;

// The pixels of a disc's own colour span exactly its box: an ellipse touches every side of
// the rectangle it is drawn in.
struct DiscExtent {
    int left;
    int right;
    int top;
    int bottom;
};

// Keeps the first wrong pixel met in reading order and counts the rest; while count is 0 the other
// fields hold no fault.
struct RegionFaults {
    int count;
    int first_x;
    int first_y;
    uint32_t expected;
    uint32_t saw;
};

// What a pixel must be: colour, or, on a disc's rim, colour or ground, or, on the cursor's
// ring, ground or the cursor's ink.
struct Expectation {
    int region;
    uint32_t colour;
    // Also set at the frame's outer corners, where it lets a black line pixel be ground.
    bool rim;
    bool cursor_ring;
};

// The cursor's ring: the gap pixels around the disc box of (column, row).
bool on_cursor_ring(int x, int y, const CursorLook& cursor) {
    if (cursor.look == CURSOR_ABSENT) {
        return false;
    }
    const int left = disc_box_origin(cursor.column) - 1;
    const int top = disc_box_origin(cursor.row) - 1;
    // The disc box covers left + 1 to left + DISC_DIAMETER, so the far side of the ring is one
    // pixel past that.
    const int right = left + DISC_DIAMETER + 1;
    const int bottom = top + DISC_DIAMETER + 1;
    const bool inside = x >= left && x <= right && y >= top && y <= bottom;
    return inside && (x == left || x == right || y == top || y == bottom);
}

bool on_grid_line(int coordinate) {
    for (int k = 0; k < GRID_LINE_COUNT; k++) {
        int line = grid_line_position(k);
        if (coordinate >= line - HALF_LINE && coordinate <= line + HALF_LINE) {
            return true;
        }
    }
    return false;
}

// The column (row) whose disc box holds the coordinate, or 0 for a gap beside a grid line.
int box_line(int coordinate) {
    for (int line = FIRST_LINE; line <= LAST_LINE; line++) {
        int origin = disc_box_origin(line);
        if (coordinate >= origin && coordinate < origin + DISC_DIAMETER) {
            return line;
        }
    }
    return 0;
}

uint32_t disc_colour(int cell) {
    if (cell == BLACK) {
        return BLACK_PIXEL;
    }
    if (cell == WHITE) {
        return WHITE_PIXEL;
    }
    return GREEN_PIXEL;
}

const char* colour_name(uint32_t colour) {
    switch (colour) {
        case GREEN_PIXEL:
            return "green";
        case BLACK_PIXEL:
            return "black";
        case WHITE_PIXEL:
            return "white";
        default:
            return "other";
    }
}

// The order of the tests matters. A pixel on a vertical line may still have a y inside a disc box,
// so the grid lines must be settled before the boxes, or it would be taken for a gap and expected
// green.
Expectation expected_pixel(int x, int y, const Board position, const CursorLook& cursor) {
    if (x < DRAWING_FIRST || x > DRAWING_LAST || y < DRAWING_FIRST || y > DRAWING_LAST) {
        return {REGION_GROUND, GREEN_PIXEL, false, false};
    }
    if (on_grid_line(x) || on_grid_line(y)) {
        // The four outermost corners of the frame lie only on the lines' end caps, whose
        // shape is the rasteriser's.
        bool end_cap_corner =
            (x < GRID_ORIGIN || x > GRID_END) && (y < GRID_ORIGIN || y > GRID_END);
        return {REGION_GRID, BLACK_PIXEL, end_cap_corner, false};
    }
    int column = box_line(x);
    int row = box_line(y);
    if (column == 0 || row == 0) {
        return {REGION_GAP, GREEN_PIXEL, false, on_cursor_ring(x, y, cursor)};
    }
    // Squares are numbered row by row: column 3, row 2 gives 3 + 1 * 8 + 2 = 13.
    // judge_board_picture repeats this formula to find a square's extent, so the two must stay
    // alike.
    int region = REGION_FIRST_SQUARE + (row - 1) * LAST_LINE + (column - 1);
    uint32_t colour = disc_colour(position[square_index(column, row)]);
    // The box runs from its origin to origin + DISC_DIAMETER - 1, so the middle lies half that
    // length along. Dividing by 2.0 keeps the half pixel that an even diameter gives.
    double centre_x = disc_box_origin(column) + (DISC_DIAMETER - 1) / 2.0;
    double centre_y = disc_box_origin(row) + (DISC_DIAMETER - 1) / 2.0;
    double dx = x - centre_x;
    double dy = y - centre_y;
    // Squares are compared to save the root: the limits become 506.25 and 625. An offset of 17 by
    // 16 gives 545 and is rim; 20 by 20 gives 800 and is ground.
    double distance_squared = dx * dx + dy * dy;
    if (distance_squared <= DISC_INNER_RADIUS * DISC_INNER_RADIUS) {
        return {region, colour, false, false};
    }
    if (distance_squared >= DISC_OUTER_RADIUS * DISC_OUTER_RADIUS) {
        return {region, GREEN_PIXEL, false, false};
    }
    return {region, colour, true, false};
}

void describe_region(int region, char* out, int capacity) {
    if (region == REGION_GROUND) {
        snprintf(out, static_cast<size_t>(capacity), "ground outside the board");
    } else if (region == REGION_GRID) {
        snprintf(out, static_cast<size_t>(capacity), "grid lines");
    } else if (region == REGION_GAP) {
        snprintf(out, static_cast<size_t>(capacity), "gaps between grid lines and disc boxes");
    } else {
        // Undoes the numbering of expected_pixel: region 13 becomes square 10, which is column 10
        // % 8 + 1 = 3 and row 10 / 8 + 1 = 2.
        int square = region - REGION_FIRST_SQUARE;
        snprintf(out, static_cast<size_t>(capacity), "square (column %d, row %d)",
                 square % LAST_LINE + 1, square / LAST_LINE + 1);
    }
}

char square_character(uint32_t colour) {
    switch (colour) {
        case GREEN_PIXEL:
            return '.';
        case BLACK_PIXEL:
            return 'X';
        case WHITE_PIXEL:
            return 'O';
        default:
            return '?';
    }
}

}  // namespace

// The result adds up three kinds of fault: wrong pixels, discs that do not fill their boxes, and
// one more if a required cursor is missing. A missing disc therefore counts both in its pixels and
// as a misplaced disc.
int judge_board_picture(const Picture& picture, const Board position, const CursorLook& cursor,
                        char* report) {
    // Both tables are static and keep the values of the last call, so they are reset below before
    // use, and two calls must not run at the same time.
    static RegionFaults faults[REGION_COUNT];
    static DiscExtent extents[REGION_COUNT];
    memset(faults, 0, sizeof faults);
    for (DiscExtent& extent : extents) {
        // The extents start inside out, so the first inked pixel sets all four sides. A square
        // without ink keeps right and bottom at -1 and can never match its box.
        extent = {MAX_PICTURE_WIDTH, -1, MAX_PICTURE_HEIGHT, -1};
    }
    int total = 0;
    int cursor_ink = 0;
    for (int y = 0; y < picture.height; y++) {
        for (int x = 0; x < picture.width; x++) {
            Expectation expected = expected_pixel(x, y, position, cursor);
            uint32_t saw = pixel_at(picture, x, y);
            // Ink on the ring is counted here and judged after the scan. Other colours fall
            // through to the ordinary test, which expects green. With CURSOR_ABSENT no pixel is
            // marked as ring, so ink there is a fault.
            if (expected.cursor_ring && saw == CURSOR_INK_PIXEL) {
                cursor_ink++;
                continue;
            }
            // Anything but ground widens the extent, even a wrong colour, so the extent tells
            // where a disc was drawn and the colour is judged separately below.
            if (expected.region >= REGION_FIRST_SQUARE && saw != GREEN_PIXEL) {
                DiscExtent& extent = extents[expected.region];
                extent.left = x < extent.left ? x : extent.left;
                extent.right = x > extent.right ? x : extent.right;
                extent.top = y < extent.top ? y : extent.top;
                extent.bottom = y > extent.bottom ? y : extent.bottom;
            }
            if (saw == expected.colour || (expected.rim && saw == GREEN_PIXEL)) {
                continue;
            }
            RegionFaults& region = faults[expected.region];
            if (region.count == 0) {
                region.first_x = x;
                region.first_y = y;
                region.expected = expected.colour;
                region.saw = saw;
            }
            region.count++;
            total++;
        }
    }
    // The rim may be ground, so a disc drawn slightly too small could pass the pixel test.
    // Requiring its ink to touch all four sides of the box catches that.
    int misplaced_discs = 0;
    for (int row = FIRST_LINE; row <= LAST_LINE; row++) {
        for (int column = FIRST_LINE; column <= LAST_LINE; column++) {
            int cell = position[square_index(column, row)];
            // A blank square needs no extent test, since ink in it was already counted as wrong
            // pixels.
            if (cell != BLACK && cell != WHITE) {
                continue;
            }
            const DiscExtent& extent =
                extents[REGION_FIRST_SQUARE + (row - 1) * LAST_LINE + (column - 1)];
            int last_x = disc_box_origin(column) + DISC_DIAMETER - 1;
            int last_y = disc_box_origin(row) + DISC_DIAMETER - 1;
            if (extent.left != disc_box_origin(column) || extent.right != last_x ||
                extent.top != disc_box_origin(row) || extent.bottom != last_y) {
                misplaced_discs++;
            }
        }
    }
    total += misplaced_discs;
    // The dotted rectangle inks every other pixel of the ring: well over a quarter of them.
    const int ring_pixels = 4 * (DISC_DIAMETER + 1);
    // The comparison is ink below a quarter of the ring: for a ring of 196 pixels, 48 inked would
    // be too few and 49 enough. With CURSOR_ALLOWED the count is reported but never held against
    // the picture.
    const bool cursor_missing = cursor.look == CURSOR_REQUIRED && cursor_ink * 4 < ring_pixels;
    total += cursor_missing ? 1 : 0;
    if (!report) {
        return total;
    }
    int used = snprintf(report, REPORT_CAPACITY,
                        "%d wrong pixels and %d discs off their boxes in a %d x %d client area",
                        total - misplaced_discs - (cursor_missing ? 1 : 0), misplaced_discs,
                        picture.width, picture.height);
    if (cursor.look != CURSOR_ABSENT) {
        used += snprintf(report + used, static_cast<size_t>(REPORT_CAPACITY - used),
                         "; the cursor's ring at (column %d, row %d) has %d of %d pixels inked%s",
                         cursor.column, cursor.row, cursor_ink, ring_pixels,
                         cursor_missing ? ", too few for the focus rectangle" : "");
    }
    // DRAWING_LAST is itself a drawn coordinate, so the picture must be at least one pixel larger
    // than it in both directions.
    if (picture.width <= DRAWING_LAST || picture.height <= DRAWING_LAST) {
        used += snprintf(report + used, static_cast<size_t>(REPORT_CAPACITY - used),
                         " (too small to hold the board)");
    }
    int reported = 0;
    // snprintf returns the length it wanted even when it cuts the text short. Stopping 200
    // characters before the end leaves room for a whole entry, so used stays below the capacity
    // and the next size stays positive.
    for (int r = 0; r < REGION_COUNT && used < REPORT_CAPACITY - 200; r++) {
        if (faults[r].count == 0) {
            continue;
        }
        // The thirteenth faulty region ends the list, whatever number follow it.
        if (++reported > REPORTED_REGIONS) {
            used += snprintf(report + used, static_cast<size_t>(REPORT_CAPACITY - used),
                             "\n    ... and more");
            break;
        }
        char name[80];
        describe_region(r, name, sizeof name);
        used += snprintf(report + used, static_cast<size_t>(REPORT_CAPACITY - used),
                         "\n    %s: %d pixels wrong, first at (%d, %d): expected %s, saw "
                         "RGB(%u, %u, %u)",
                         name, faults[r].count, faults[r].first_x, faults[r].first_y,
                         colour_name(faults[r].expected), (faults[r].saw >> 16) & 0xFF,
                         (faults[r].saw >> 8) & 0xFF, faults[r].saw & 0xFF);
    }
    // The margin of 200 is tested again for each square, because the region list may already have
    // used most of the report.
    for (int row = FIRST_LINE; row <= LAST_LINE && misplaced_discs > 0; row++) {
        for (int column = FIRST_LINE; column <= LAST_LINE; column++) {
            int cell = position[square_index(column, row)];
            const DiscExtent& extent =
                extents[REGION_FIRST_SQUARE + (row - 1) * LAST_LINE + (column - 1)];
            int first_x = disc_box_origin(column);
            int first_y = disc_box_origin(row);
            int last_x = first_x + DISC_DIAMETER - 1;
            int last_y = first_y + DISC_DIAMETER - 1;
            if ((cell != BLACK && cell != WHITE) || used >= REPORT_CAPACITY - 200 ||
                (extent.left == first_x && extent.right == last_x && extent.top == first_y &&
                 extent.bottom == last_y)) {
                continue;
            }
            used += snprintf(report + used, static_cast<size_t>(REPORT_CAPACITY - used),
                             "\n    square (column %d, row %d): the disc spans x %d-%d, y %d-%d; "
                             "its box is x %d-%d, y %d-%d",
                             column, row, extent.left, extent.right, extent.top, extent.bottom,
                             first_x, last_x, first_y, last_y);
        }
    }
    return total;
}

void position_diagram(const Board position, char* out, int capacity) {
    int used = 0;
    // A row takes 11 characters and the end of the string one more, hence the 12. All eight rows
    // need a capacity of at least 90; a smaller buffer loses whole rows and is still terminated.
    for (int row = FIRST_LINE; row <= LAST_LINE && used < capacity - 12; row++) {
        out[used++] = ' ';
        out[used++] = ' ';
        for (int column = FIRST_LINE; column <= LAST_LINE; column++) {
            out[used++] = square_character(disc_colour(position[square_index(column, row)]));
        }
        out[used++] = '\n';
    }
    out[used] = 0;
}

void picture_diagram(const Picture& picture, char* out, int capacity) {
    int used = 0;
    for (int row = FIRST_LINE; row <= LAST_LINE && used < capacity - 12; row++) {
        out[used++] = ' ';
        out[used++] = ' ';
        for (int column = FIRST_LINE; column <= LAST_LINE; column++) {
            int x = square_centre(column);
            int y = square_centre(row);
            // The size is tested before pixel_at, and a centre beyond the picture is shown as a
            // space, distinct from the ? of a strange colour.
            bool inside = x < picture.width && y < picture.height;
            out[used++] = inside ? square_character(pixel_at(picture, x, y)) : ' ';
        }
        out[used++] = '\n';
    }
    out[used] = 0;
}

bool centres_match(const Picture& picture, const Board position) {
    for (int row = FIRST_LINE; row <= LAST_LINE; row++) {
        for (int column = FIRST_LINE; column <= LAST_LINE; column++) {
            const int x = square_centre(column);
            const int y = square_centre(row);
            // A centre outside the picture counts as a mismatch, and testing that first keeps
            // pixel_at within the picture.
            if (x >= picture.width || y >= picture.height ||
                pixel_at(picture, x, y) != disc_colour(position[square_index(column, row)])) {
                return false;
            }
        }
    }
    return true;
}

bool same_picture(const Picture& a, const Picture& b) {
    // The sizes must be compared first, because the length for memcmp is taken from a alone.
    return a.width == b.width && a.height == b.height &&
           memcmp(a.pixels, b.pixels,
                  sizeof a.pixels[0] * static_cast<size_t>(a.width) *
                      static_cast<size_t>(a.height)) == 0;
}

int square_centre(int line) {
    // For an even diameter this is the pixel just right of, or below, the exact middle.
    return disc_box_origin(line) + DISC_DIAMETER / 2;
}
