// The board view: the portable picture's shapes filled into a back buffer of RGBA pixels at the
// canvas's own resolution, of which only the part that changed is copied to the canvas, with
// the keyboard cursor's ring on top; and the board's presses, keys, focus and size, handed on
// to match control.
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

// A rectangle of device pixels, left <= x < right and top <= y < bottom; empty when
// left >= right.
struct PixelBox {
    int left;
    int top;
    int right;
    int bottom;
};
constexpr PixelBox NO_PIXELS = {0, 0, 0, 0};
// What has changed in the back buffer since it was last copied to the canvas, and where the
// canvas shows the cursor over the copy.
PixelBox changed_pixels = NO_PIXELS;
PixelBox cursor_pixels = NO_PIXELS;

void add_pixels(PixelBox* box, const PixelBox& more) {
    if (more.left >= more.right || more.top >= more.bottom) {
        return;
    }
    if (box->left >= box->right) {
        *box = more;
        return;
    }
    box->left = more.left < box->left ? more.left : box->left;
    box->top = more.top < box->top ? more.top : box->top;
    box->right = more.right > box->right ? more.right : box->right;
    box->bottom = more.bottom > box->bottom ? more.bottom : box->bottom;
}

int clamp(int value, int limit) {
    if (value < 0) {
        return 0;
    }
    return value > limit ? limit : value;
}

uint8_t* pixel_at(int x, int y) {
    return back_buffer + (static_cast<size_t>(y) * buffer_width + x) * BYTES_PER_PIXEL;
}

// count pixels of the colour from start on: the first one written, then the pixels written so
// far copied after themselves until there are count. A few block copies in place of a store per
// pixel: the first picture is drawn before the engine has compiled the module to fast code.
void fill_pixels(uint8_t* start, size_t count, uint32_t rgb) {
    if (count == 0) {
        return;
    }
    const uint8_t pixel[BYTES_PER_PIXEL] = {static_cast<uint8_t>((rgb >> 16) & 0xFF),
                                            static_cast<uint8_t>((rgb >> 8) & 0xFF),
                                            static_cast<uint8_t>(rgb & 0xFF), OPAQUE};
    std::memcpy(start, pixel, BYTES_PER_PIXEL);
    for (size_t filled = 1; filled < count;) {
        const size_t more = filled < count - filled ? filled : count - filled;
        std::memcpy(start + filled * BYTES_PER_PIXEL, start, more * BYTES_PER_PIXEL);
        filled += more;
    }
}

// The rows of the back buffer lie one after another: the ground is one run of pixels.
void fill_ground(uint32_t rgb) {
    fill_pixels(back_buffer, static_cast<size_t>(buffer_width) * buffer_height, rgb);
}

// The first row filled, then copied to the others.
void fill_rectangle(const Shape& rectangle) {
    const int left = clamp(rectangle.left, buffer_width);
    const int top = clamp(rectangle.top, buffer_height);
    const int right = clamp(rectangle.right, buffer_width);
    const int bottom = clamp(rectangle.bottom, buffer_height);
    if (left >= right || top >= bottom) {
        return;
    }
    const size_t row_bytes = static_cast<size_t>(right - left) * BYTES_PER_PIXEL;
    fill_pixels(pixel_at(left, top), right - left, rectangle.fill);
    for (int y = top + 1; y < bottom; ++y) {
        std::memcpy(pixel_at(left, y), pixel_at(left, top), row_bytes);
    }
}

// The pixels of the disc's box whose centres lie within radius of its centre. In a row they are
// one run: the test is made only from either end of the row inwards, up to the run.
void fill_circle(const Shape& disc, double radius, uint32_t rgb) {
    const int x_begin = clamp(disc.left, buffer_width);
    const int x_end = clamp(disc.right, buffer_width);
    const int y_end = clamp(disc.bottom, buffer_height);
    for (int y = clamp(disc.top, buffer_height); y < y_end; ++y) {
        const double dy = y + PIXEL_CENTRE - disc.centre_y;
        const auto inside = [&](int x) {
            const double dx = x + PIXEL_CENTRE - disc.centre_x;
            return dx * dx + dy * dy <= radius * radius;
        };
        int left = x_begin;
        while (left < x_end && !inside(left)) {
            ++left;
        }
        int right = x_end;
        while (right > left && !inside(right - 1)) {
            --right;
        }
        fill_pixels(pixel_at(left, y), right - left, rgb);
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
        const Shape& shape = shapes[i];
        switch (shape.kind) {
            case SHAPE_GROUND:
                fill_ground(shape.fill);
                add_pixels(&changed_pixels, {0, 0, buffer_width, buffer_height});
                break;
            case SHAPE_RECTANGLE:
                fill_rectangle(shape);
                break;
            case SHAPE_DISC:
                fill_disc(shape);
                break;
        }
        add_pixels(&changed_pixels,
                   {clamp(shape.left, buffer_width), clamp(shape.top, buffer_height),
                    clamp(shape.right, buffer_width), clamp(shape.bottom, buffer_height)});
    }
}

// The canvas gets the changed pixels and, where the cursor showed, the picture back; then the
// cursor where it shows now.
void show_board() {
    if (back_buffer == nullptr) {
        return;
    }
    add_pixels(&changed_pixels, cursor_pixels);
    cursor_pixels = NO_PIXELS;
    if (changed_pixels.left < changed_pixels.right) {
        page_show_picture(back_buffer, buffer_width, buffer_height, changed_pixels.left,
                          changed_pixels.top, changed_pixels.right, changed_pixels.bottom);
    }
    changed_pixels = NO_PIXELS;
    if (cursor_shown && board_has_focus) {
        Shape ring[CURSOR_SHAPE_COUNT];
        const int count = describe_cursor(cursor_column, cursor_row, scale, ring);
        for (int i = 0; i < count; ++i) {
            page_fill_rect(ring[i].left, ring[i].top, ring[i].right - ring[i].left,
                           ring[i].bottom - ring[i].top, ring[i].fill);
            add_pixels(&cursor_pixels, {ring[i].left, ring[i].top, ring[i].right, ring[i].bottom});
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
    changed_pixels = NO_PIXELS;
    cursor_pixels = NO_PIXELS;
}

// A new size (the first one, a zoom, a turned phone): the picture is made afresh at the
// canvas's resolution. A canvas given its size again is blank: it gets the whole picture.
void on_board_resize(int width, int height) {
    canvas_width = width;
    canvas_height = height;
    if (back_buffer == nullptr || width != buffer_width || height != buffer_height) {
        handle_rescale();
        return;
    }
    changed_pixels = {0, 0, buffer_width, buffer_height};
    cursor_pixels = NO_PIXELS;
    show_board();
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
