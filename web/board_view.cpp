// The board view: the portable picture's shapes filled into a back buffer of RGBA pixels at the
// canvas's own resolution, copied to the canvas whole with the keyboard cursor's ring on top;
// and the board's presses, keys, focus and size, handed on to match control.
#include <cstring>

#include "match/board_cursor.h"
#include "match/main_window.h"
#include "match/turn_controller.h"
#include "view/board_geometry.h"
#include "view/board_picture.h"
#include "web/web_program.h"

namespace {

constexpr int BYTES_PER_PIXEL = 4;
constexpr uint8_t OPAQUE = 0xFF;
constexpr double PIXEL_CENTRE = 0.5;

uint8_t* back_buffer = nullptr;
int buffer_width = 0;
int buffer_height = 0;
// Device pixels per board pixel.
double scale = 1.0;
// The canvas's size in device pixels, as the page last gave it; until it does, the board
// area's own.
int canvas_width = BOARD_AREA_WIDTH;
int canvas_height = BOARD_AREA_HEIGHT;

int clamp(int value, int limit) {
    if (value < 0) {
        return 0;
    }
    return value > limit ? limit : value;
}

void put_pixel(int x, int y, uint32_t rgb) {
    uint8_t* pixel = back_buffer + (static_cast<size_t>(y) * buffer_width + x) * BYTES_PER_PIXEL;
    pixel[0] = static_cast<uint8_t>((rgb >> 16) & 0xFF);
    pixel[1] = static_cast<uint8_t>((rgb >> 8) & 0xFF);
    pixel[2] = static_cast<uint8_t>(rgb & 0xFF);
    pixel[3] = OPAQUE;
}

void fill_ground(uint32_t rgb) {
    for (int y = 0; y < buffer_height; ++y) {
        for (int x = 0; x < buffer_width; ++x) {
            put_pixel(x, y, rgb);
        }
    }
}

void fill_rectangle(const Shape& rectangle) {
    const int x_end = clamp(rectangle.right, buffer_width);
    const int y_end = clamp(rectangle.bottom, buffer_height);
    for (int y = clamp(rectangle.top, buffer_height); y < y_end; ++y) {
        for (int x = clamp(rectangle.left, buffer_width); x < x_end; ++x) {
            put_pixel(x, y, rectangle.fill);
        }
    }
}

// The pixels of the disc's box whose centres lie within radius of its centre.
void fill_circle(const Shape& disc, double radius, uint32_t rgb) {
    const int x_end = clamp(disc.right, buffer_width);
    const int y_end = clamp(disc.bottom, buffer_height);
    for (int y = clamp(disc.top, buffer_height); y < y_end; ++y) {
        const double dy = y + PIXEL_CENTRE - disc.centre_y;
        for (int x = clamp(disc.left, buffer_width); x < x_end; ++x) {
            const double dx = x + PIXEL_CENTRE - disc.centre_x;
            if (dx * dx + dy * dy <= radius * radius) {
                put_pixel(x, y, rgb);
            }
        }
    }
}

void fill_disc(const Shape& disc) {
    fill_circle(disc, disc.radius, disc.outline);
    if (disc.fill != disc.outline) {
        fill_circle(disc, disc.inner_radius, disc.fill);
    }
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

bool create_back_buffer() {
    if (canvas_width <= 0 || canvas_height <= 0) {
        return false;
    }
    back_buffer =
        reserve_pixel_memory(static_cast<size_t>(canvas_width) * canvas_height * BYTES_PER_PIXEL);
    if (back_buffer == nullptr) {
        return false;
    }
    buffer_width = canvas_width;
    buffer_height = canvas_height;
    scale = static_cast<double>(buffer_width) / BOARD_AREA_WIDTH;
    return true;
}

double back_buffer_scale() {
    return scale;
}

void paint_shapes(const Shape* shapes, int count) {
    for (int i = 0; i < count; ++i) {
        switch (shapes[i].kind) {
            case SHAPE_GROUND:
                fill_ground(shapes[i].fill);
                break;
            case SHAPE_RECTANGLE:
                fill_rectangle(shapes[i]);
                break;
            case SHAPE_DISC:
                fill_disc(shapes[i]);
                break;
        }
    }
}

void show_board() {
    if (back_buffer == nullptr) {
        return;
    }
    page_show_picture(back_buffer, buffer_width, buffer_height);
    if (cursor_shown && board_has_focus) {
        Shape ring[CURSOR_SHAPE_COUNT];
        const int count = describe_cursor(cursor_column, cursor_row, scale, ring);
        for (int i = 0; i < count; ++i) {
            page_fill_rect(ring[i].left, ring[i].top, ring[i].right - ring[i].left,
                           ring[i].bottom - ring[i].top, ring[i].fill);
        }
    }
}

// The canvas is drawn whole: the picture, then the ring where it is now.
void show_cursor() {
    show_board();
}

void release_back_buffer() {
    release_pixel_memory();
    back_buffer = nullptr;
    buffer_width = 0;
    buffer_height = 0;
}

// A new size (the first one, a zoom, a turned phone): the picture is made afresh at the
// canvas's resolution.
void on_board_resize(int width, int height) {
    canvas_width = width;
    canvas_height = height;
    if (back_buffer == nullptr || width != buffer_width || height != buffer_height) {
        handle_rescale();
    } else {
        show_board();
    }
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
    if (find_board_key(page_input, &key)) {
        handle_board_key(key);
    }
}

void on_board_focus(int has_focus) {
    handle_board_focus(has_focus != 0);
}
