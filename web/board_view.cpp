// The board view: the shapes of the portable picture rasterised here into a back buffer of
// RGBA pixels at the canvas's own resolution (the frame once per size, the discs after every
// change), copied to the canvas whole, with the keyboard cursor drawn on top of the copy.
// A pixel belongs to a shape when its centre lies inside it, which at scale 1 gives exactly
// the pixels of the Windows picture; at any other scale the same geometry is drawn at the
// device's resolution, so edges stay as sharp as at scale 1. Presses and keys go to match
// control.
#include <cmath>
#include <cstring>

#include "match/board_cursor.h"
#include "match/turn_controller.h"
#include "rules/board.h"
#include "view/board_geometry.h"
#include "view/board_picture.h"
#include "web/web_program.h"

namespace {

constexpr int BYTES_PER_PIXEL = 4;
constexpr uint8_t OPAQUE = 0xFF;
// A GRID_LINE_WIDTH line covers its centre row or column and this many on either side.
constexpr int LINE_HALF_WIDTH = GRID_LINE_WIDTH / 2;
// The cursor: a 1-pixel outline at scale 1, light against the green ground and the black grid.
constexpr uint32_t CURSOR_COLOUR = 0xFFFFFF;
constexpr int CURSOR_LINE_WIDTH = 1;

uint8_t* back_buffer = nullptr;
int buffer_width = 0;
int buffer_height = 0;
// Device pixels per board pixel.
double scale = 1.0;
bool board_has_focus = false;

// The first device pixel whose centre lies at or beyond board coordinate v, kept on the
// surface (limit is the surface's width or height).
int first_pixel_at(double v, int limit) {
    const int pixel = static_cast<int>(std::ceil(v * scale - 0.5));
    if (pixel < 0) {
        return 0;
    }
    return pixel > limit ? limit : pixel;
}

void put_pixel(int x, int y, uint32_t rgb) {
    uint8_t* pixel = back_buffer + (static_cast<size_t>(y) * buffer_width + x) * BYTES_PER_PIXEL;
    pixel[0] = static_cast<uint8_t>((rgb >> 16) & 0xFF);
    pixel[1] = static_cast<uint8_t>((rgb >> 8) & 0xFF);
    pixel[2] = static_cast<uint8_t>(rgb & 0xFF);
    pixel[3] = OPAQUE;
}

// The board rectangle left <= x < right, top <= y < bottom.
void fill_rectangle(double left, double top, double right, double bottom, uint32_t rgb) {
    const int x_end = first_pixel_at(right, buffer_width);
    const int y_end = first_pixel_at(bottom, buffer_height);
    for (int y = first_pixel_at(top, buffer_height); y < y_end; ++y) {
        for (int x = first_pixel_at(left, buffer_width); x < x_end; ++x) {
            put_pixel(x, y, rgb);
        }
    }
}

void fill_ground(uint32_t rgb) {
    for (int y = 0; y < buffer_height; ++y) {
        for (int x = 0; x < buffer_width; ++x) {
            put_pixel(x, y, rgb);
        }
    }
}

// A grid line with the caps of a 3-pixel round pen: the body spans the end points, and each
// cap adds one pixel beyond them on the centre line. The grid's lines are all horizontal or
// vertical.
void draw_line(const Shape& line) {
    if (line.top == line.bottom) {
        const int y = line.top;
        fill_rectangle(line.left, y - LINE_HALF_WIDTH, line.right + 1,
                       y - LINE_HALF_WIDTH + GRID_LINE_WIDTH, line.fill);
        fill_rectangle(line.left - 1, y, line.left, y + 1, line.fill);
        fill_rectangle(line.right + 1, y, line.right + 2, y + 1, line.fill);
    } else {
        const int x = line.left;
        fill_rectangle(x - LINE_HALF_WIDTH, line.top, x - LINE_HALF_WIDTH + GRID_LINE_WIDTH,
                       line.bottom + 1, line.fill);
        fill_rectangle(x, line.top - 1, x + 1, line.top, line.fill);
        fill_rectangle(x, line.bottom + 1, x + 1, line.bottom + 2, line.fill);
    }
}

void fill_circle(double centre_x, double centre_y, double radius, uint32_t rgb) {
    const int x_end = first_pixel_at(centre_x + radius, buffer_width);
    const int y_end = first_pixel_at(centre_y + radius, buffer_height);
    for (int y = first_pixel_at(centre_y - radius, buffer_height); y < y_end; ++y) {
        const double dy = (y + 0.5) / scale - centre_y;
        for (int x = first_pixel_at(centre_x - radius, buffer_width); x < x_end; ++x) {
            const double dx = (x + 0.5) / scale - centre_x;
            if (dx * dx + dy * dy <= radius * radius) {
                put_pixel(x, y, rgb);
            }
        }
    }
}

// The circle filling its box, its outermost pixel ring in the outline colour.
void draw_disc(const Shape& disc) {
    const double radius = (disc.right - disc.left) / 2.0;
    const double centre_x = disc.left + radius;
    const double centre_y = disc.top + radius;
    fill_circle(centre_x, centre_y, radius, disc.outline);
    if (disc.fill != disc.outline) {
        fill_circle(centre_x, centre_y, radius - 1, disc.fill);
    }
}

void paint_shapes(const Shape* shapes, int count) {
    if (back_buffer == nullptr) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        switch (shapes[i].kind) {
            case SHAPE_GROUND:
                fill_ground(shapes[i].fill);
                break;
            case SHAPE_LINE:
                draw_line(shapes[i]);
                break;
            case SHAPE_DISC:
                draw_disc(shapes[i]);
                break;
        }
    }
}

// A board rectangle drawn on the canvas over the copied picture.
void fill_canvas_rectangle(int left, int top, int right, int bottom, uint32_t rgb) {
    const int x = first_pixel_at(left, buffer_width);
    const int y = first_pixel_at(top, buffer_height);
    page_fill_rect(x, y, first_pixel_at(right, buffer_width) - x,
                   first_pixel_at(bottom, buffer_height) - y, rgb);
}

// The cursor's ring lies between the disc box and the grid: four thin rectangles.
void draw_cursor() {
    const CursorBox box = cursor_box(cursor_column, cursor_row);
    const int line = CURSOR_LINE_WIDTH;
    fill_canvas_rectangle(box.left, box.top, box.right, box.top + line, CURSOR_COLOUR);
    fill_canvas_rectangle(box.left, box.bottom - line, box.right, box.bottom, CURSOR_COLOUR);
    fill_canvas_rectangle(box.left, box.top, box.left + line, box.bottom, CURSOR_COLOUR);
    fill_canvas_rectangle(box.right - line, box.top, box.right, box.bottom, CURSOR_COLOUR);
}

// The keys that act on the board, by the names the browser gives them.
struct BoardKey {
    const char* key;  // KeyboardEvent.key
    CursorKey cursor_key;
};
// clang-format off
const BoardKey BOARD_KEYS[] = {
    // key          cursor key
    {"ArrowLeft",   CURSOR_LEFT},
    {"ArrowRight",  CURSOR_RIGHT},
    {"ArrowUp",     CURSOR_UP},
    {"ArrowDown",   CURSOR_DOWN},
    {" ",           CURSOR_PLAY},
    {"Enter",       CURSOR_PLAY},
};
// clang-format on

bool find_board_key(const char* name, CursorKey* cursor_key) {
    for (const BoardKey& key : BOARD_KEYS) {
        if (std::strcmp(key.key, name) == 0) {
            *cursor_key = key.cursor_key;
            return true;
        }
    }
    return false;
}

}  // namespace

void create_back_buffer(int width, int height) {
    release_back_buffer();
    if (width <= 0 || height <= 0) {
        return;
    }
    back_buffer = reserve_pixel_memory(static_cast<size_t>(width) * height * BYTES_PER_PIXEL);
    if (back_buffer == nullptr) {
        return;
    }
    buffer_width = width;
    buffer_height = height;
    scale = static_cast<double>(width) / BOARD_AREA_WIDTH;
    Shape frame[FRAME_SHAPE_COUNT];
    paint_shapes(frame, describe_board_frame(frame));
}

void draw_discs() {
    Shape discs[PLAYABLE_SQUARES];
    paint_shapes(discs, describe_discs(board, discs));
}

void paint_board_view() {
    if (back_buffer == nullptr) {
        return;
    }
    page_show_picture(back_buffer, buffer_width, buffer_height);
    if (cursor_shown && board_has_focus) {
        draw_cursor();
    }
}

void release_back_buffer() {
    release_pixel_memory();
    back_buffer = nullptr;
    buffer_width = 0;
    buffer_height = 0;
}

// A new size (the first one, a zoom, a turned phone): the whole picture is drawn afresh at
// the canvas's resolution.
void on_board_resize(int width, int height) {
    if (width != buffer_width || height != buffer_height || back_buffer == nullptr) {
        create_back_buffer(width, height);
        draw_discs();
    }
    paint_board_view();
}

void on_board_press(unsigned x, unsigned y) {
    handle_click(x, y);
}

int is_board_key() {
    CursorKey key = CURSOR_PLAY;
    return find_board_key(page_input, &key) ? 1 : 0;
}

void on_board_key() {
    CursorKey key = CURSOR_PLAY;
    if (!find_board_key(page_input, &key)) {
        return;
    }
    if (handle_cursor_key(key)) {
        paint_board_view();
        move_board_accessible_focus(board_has_focus);
    }
}

void on_board_focus(int has_focus) {
    board_has_focus = has_focus != 0;
    paint_board_view();
    move_board_accessible_focus(board_has_focus);
}
