#include "view/board_scale.h"

#include <cmath>

#include "view/board_picture.h"

namespace {

DeviceBox device_box(int left, int top, int right, int bottom, double scale) {
    return {device_pixel(left, scale), device_pixel(top, scale), device_pixel(right, scale),
            device_pixel(bottom, scale)};
}

}  // namespace

double scale_at_dpi(int dpi) {
    return static_cast<double>(dpi) / BASE_DPI;
}

// The board pixel whose span holds p's centre, corrected by the rule itself so that the two
// can never disagree by a rounding of the division.
int board_pixel(int p, double scale) {
    int b = static_cast<int>(std::floor((p + 0.5) / scale));
    while (b > 0 && device_pixel(b, scale) > p) {
        --b;
    }
    while (device_pixel(b + 1, scale) <= p) {
        ++b;
    }
    return b;
}

DeviceBox board_area_at(double scale) {
    return device_box(0, 0, BOARD_AREA_WIDTH, BOARD_AREA_HEIGHT, scale);
}

DeviceBox disc_box_at(int column, int row, double scale) {
    const int left = disc_box_origin(column);
    const int top = disc_box_origin(row);
    return device_box(left, top, left + DISC_DIAMETER, top + DISC_DIAMETER, scale);
}

DeviceBox cursor_box_at(int column, int row, double scale) {
    const CursorBox box = cursor_box(column, row);
    return device_box(box.left, box.top, box.right, box.bottom, scale);
}

// A one-pixel gap spans at least the whole part of scale device pixels, wherever it falls.
int cursor_line_width_at(double scale) {
    const int whole = static_cast<int>(std::floor(scale));
    return whole < 1 ? 1 : whole;
}
