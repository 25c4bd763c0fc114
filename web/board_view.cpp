// The board view: the shapes of the portable picture rasterised here into a back buffer of
// RGBA pixels at the canvas's own resolution (the frame once per size, after every change the
// squares whose picture changed), of which only the part that changed is copied to the canvas,
// with the keyboard cursor drawn on top of the copy.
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
// What each square of the back buffer shows: EMPTY, BLACK or WHITE, or NOT_DRAWN.
constexpr int8_t NOT_DRAWN = -1;
int8_t drawn_cells[BOARD_CELLS];

// The first device pixel whose centre lies at or beyond board coordinate v, kept on the
// surface (limit is the surface's width or height).
int first_pixel_at(double v, int limit) {
    const int pixel = static_cast<int>(std::ceil(v * scale - 0.5));
    if (pixel < 0) {
        return 0;
    }
    return pixel > limit ? limit : pixel;
}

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

// The device pixels of the board rectangle left <= x < right, top <= y < bottom.
PixelBox pixels_of(double left, double top, double right, double bottom) {
    return {first_pixel_at(left, buffer_width), first_pixel_at(top, buffer_height),
            first_pixel_at(right, buffer_width), first_pixel_at(bottom, buffer_height)};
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
    const PixelBox box = pixels_of(left, top, right, bottom);
    page_fill_rect(box.left, box.top, box.right - box.left, box.bottom - box.top, rgb);
}

// The cursor's ring lies between the disc box and the grid: four thin rectangles.
void draw_cursor() {
    const CursorBox box = cursor_box(cursor_column, cursor_row);
    cursor_pixels = pixels_of(box.left, box.top, box.right, box.bottom);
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
    for (int8_t& cell : drawn_cells) {
        cell = NOT_DRAWN;
    }
    changed_pixels = {0, 0, width, height};
}

// A marked square keeps what it showed (the legal moves are not drawn), so the squares drawn
// are those whose disc or blank differs from what they show: every other square is passed on
// marked, and nothing is drawn for it.
void draw_discs() {
    if (back_buffer == nullptr) {
        return;
    }
    Board changed;
    for (int index = 0; index < BOARD_CELLS; ++index) {
        const int8_t cell = board[index];
        const bool shown = cell == EMPTY || cell == BLACK || cell == WHITE;
        changed[index] = shown && cell != drawn_cells[index] ? cell : MARK;
        if (shown) {
            drawn_cells[index] = cell;
        }
    }
    Shape discs[PLAYABLE_SQUARES];
    const int count = describe_discs(changed, discs);
    paint_shapes(discs, count);
    for (int i = 0; i < count; ++i) {
        add_pixels(&changed_pixels,
                   pixels_of(discs[i].left, discs[i].top, discs[i].right, discs[i].bottom));
    }
}

// The canvas gets the changed pixels and, where the cursor showed, the picture back.
void paint_board_view() {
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
// the canvas's resolution. A canvas given its size again is blank: it gets the whole picture.
void on_board_resize(int width, int height) {
    if (width != buffer_width || height != buffer_height || back_buffer == nullptr) {
        create_back_buffer(width, height);
        draw_discs();
    }
    changed_pixels = {0, 0, buffer_width, buffer_height};
    cursor_pixels = NO_PIXELS;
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
