// The board on a screen of any density. The geometry is given in board pixels, the pixels of
// a 96-DPI screen, and the picture is drawn at a scale (device pixels per board pixel) with
// its edges on device pixels by one rule, device_pixel (view/board_picture.h). What a front
// end needs besides, at the same scale and by the same rule: the scale of a DPI, the board
// area's size, the board pixel under a device point (for clicks), and the boxes of a disc and
// of the cursor (for the system's focus rectangle and for screen readers). At scale 1 every
// coordinate is its own.
#pragma once

#include "view/board_geometry.h"

// The density the board's pixels are given at: 100 % on Windows.
constexpr int BASE_DPI = 96;

// Device pixels per board pixel on a screen of dpi dots per inch.
double scale_at_dpi(int dpi);

// The board pixel that device pixel p belongs to at scale: the one whose device pixels, as
// device_pixel places its edges, include p. A click goes to the square under this point.
int board_pixel(int p, double scale);

// A box in device pixels; right and bottom are exclusive.
struct DeviceBox {
    int left;
    int top;
    int right;
    int bottom;
};

// The board area at scale: the client area a window opens with.
DeviceBox board_area_at(double scale);
// The disc box of the square in column, row at scale: where its disc is drawn.
DeviceBox disc_box_at(int column, int row, double scale);
// The cursor's outline (cursor_box) at scale, and the width of a ring inside it that keeps
// clear of the disc box and the grid lines on every square: the whole device pixels of the
// one-pixel gap between them.
DeviceBox cursor_box_at(int column, int row, double scale);
int cursor_line_width_at(double scale);
