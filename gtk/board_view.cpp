// The board widget: the shapes of the portable picture painted with cairo into a back buffer
// at scale 1 (the frame once, the discs after every change), copied to the window pixel for
// pixel, with the keyboard cursor drawn on top of the copy. Clicks and keys go to match
// control.
#include <cstdint>

#include "gtk/gtk_program.h"
#include "match/board_cursor.h"
#include "match/turn_controller.h"
#include "rules/board.h"
#include "view/board_geometry.h"
#include "view/board_picture.h"

GtkWidget* board_view = nullptr;

namespace {

cairo_surface_t* back_buffer = nullptr;

constexpr double COLOUR_CHANNEL_MAX = 255.0;
constexpr double FULL_TURN = 2 * G_PI;
// A GRID_LINE_WIDTH line covers its centre row or column and this many on either side.
constexpr int LINE_HALF_WIDTH = GRID_LINE_WIDTH / 2;
// The cursor: a 1-pixel outline, light against the green ground and the black grid.
constexpr uint32_t CURSOR_COLOUR = 0xFFFFFF;
constexpr int CURSOR_LINE_WIDTH = 1;

void set_colour(cairo_t* cr, uint32_t rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / COLOUR_CHANNEL_MAX,
                         ((rgb >> 8) & 0xFF) / COLOUR_CHANNEL_MAX,
                         (rgb & 0xFF) / COLOUR_CHANNEL_MAX);
}

void fill_ground(cairo_t* cr, uint32_t colour) {
    set_colour(cr, colour);
    cairo_paint(cr);
}

// A grid line: a GRID_LINE_WIDTH body from one end point to the other, and one more pixel on
// the centre line beyond each end, the point of a round cap at this width. The grid's lines
// are all horizontal or vertical.
void draw_line(cairo_t* cr, const Shape& line) {
    set_colour(cr, line.fill);
    if (line.top == line.bottom) {
        cairo_rectangle(cr, line.left, line.top - LINE_HALF_WIDTH, line.right - line.left + 1,
                        GRID_LINE_WIDTH);
        cairo_rectangle(cr, line.left - 1, line.top, 1, 1);
        cairo_rectangle(cr, line.right + 1, line.top, 1, 1);
    } else {
        cairo_rectangle(cr, line.left - LINE_HALF_WIDTH, line.top, GRID_LINE_WIDTH,
                        line.bottom - line.top + 1);
        cairo_rectangle(cr, line.left, line.top - 1, 1, 1);
        cairo_rectangle(cr, line.left, line.bottom + 1, 1, 1);
    }
    cairo_fill(cr);
}

void fill_circle(cairo_t* cr, double centre_x, double centre_y, double radius, uint32_t colour) {
    set_colour(cr, colour);
    cairo_new_path(cr);
    cairo_arc(cr, centre_x, centre_y, radius, 0, FULL_TURN);
    cairo_fill(cr);
}

// A disc: without antialiasing, a circle filled to the edge of its box in the outline's
// colour, and one a pixel smaller in the fill's, so the outline is the outermost ring of
// pixels, one pixel wide.
void draw_disc(cairo_t* cr, const Shape& disc) {
    const double radius = (disc.right - disc.left) / 2.0;
    const double centre_x = disc.left + radius;
    const double centre_y = disc.top + radius;
    fill_circle(cr, centre_x, centre_y, radius, disc.outline);
    if (disc.fill != disc.outline) {
        fill_circle(cr, centre_x, centre_y, radius - 1, disc.fill);
    }
}

void paint_shapes(const Shape* shapes, int count) {
    cairo_t* cr = cairo_create(back_buffer);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    for (int i = 0; i < count; ++i) {
        switch (shapes[i].kind) {
            case SHAPE_GROUND:
                fill_ground(cr, shapes[i].fill);
                break;
            case SHAPE_LINE:
                draw_line(cr, shapes[i]);
                break;
            case SHAPE_DISC:
                draw_disc(cr, shapes[i]);
                break;
        }
    }
    cairo_destroy(cr);
}

// The cursor's 1-pixel ring lies between the disc box and the grid: four thin rectangles.
void draw_cursor(cairo_t* cr) {
    const CursorBox box = cursor_box(cursor_column, cursor_row);
    const int width = box.right - box.left;
    const int height = box.bottom - box.top;
    set_colour(cr, CURSOR_COLOUR);
    cairo_rectangle(cr, box.left, box.top, width, CURSOR_LINE_WIDTH);
    cairo_rectangle(cr, box.left, box.bottom - CURSOR_LINE_WIDTH, width, CURSOR_LINE_WIDTH);
    cairo_rectangle(cr, box.left, box.top, CURSOR_LINE_WIDTH, height);
    cairo_rectangle(cr, box.right - CURSOR_LINE_WIDTH, box.top, CURSOR_LINE_WIDTH, height);
    cairo_fill(cr);
}

// The keys that act on the board, as the keyboard sends them.
struct BoardKey {
    guint keyval;
    CursorKey cursor_key;
};
// clang-format off
const BoardKey BOARD_KEYS[] = {
    // keyval            cursor key
    {GDK_KEY_Left,      CURSOR_LEFT},
    {GDK_KEY_KP_Left,   CURSOR_LEFT},
    {GDK_KEY_Right,     CURSOR_RIGHT},
    {GDK_KEY_KP_Right,  CURSOR_RIGHT},
    {GDK_KEY_Up,        CURSOR_UP},
    {GDK_KEY_KP_Up,     CURSOR_UP},
    {GDK_KEY_Down,      CURSOR_DOWN},
    {GDK_KEY_KP_Down,   CURSOR_DOWN},
    {GDK_KEY_space,     CURSOR_PLAY},
    {GDK_KEY_KP_Space,  CURSOR_PLAY},
    {GDK_KEY_Return,    CURSOR_PLAY},
    {GDK_KEY_KP_Enter,  CURSOR_PLAY},
    {GDK_KEY_ISO_Enter, CURSOR_PLAY},
};
// clang-format on

bool find_board_key(guint keyval, CursorKey* cursor_key) {
    for (const BoardKey& key : BOARD_KEYS) {
        if (key.keyval == keyval) {
            *cursor_key = key.cursor_key;
            return true;
        }
    }
    return false;
}

}  // namespace

// The board widget type: a drawing area with its own accessible, the table of squares.
struct SorakusuBoardView {
    GtkDrawingArea parent_instance;
};
struct SorakusuBoardViewClass {
    GtkDrawingAreaClass parent_class;
};

G_DEFINE_TYPE(SorakusuBoardView, board_view, GTK_TYPE_DRAWING_AREA)

namespace {

// Beyond the back buffer the widget shows the ground as well: enlarging the window shows
// more green. The copy keeps every pixel whole at any window scale.
gboolean on_draw(GtkWidget* widget, cairo_t* cr) {
    fill_ground(cr, BOARD_GREEN);
    if (back_buffer != nullptr) {
        cairo_set_source_surface(cr, back_buffer, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
    }
    if (cursor_shown && gtk_widget_has_visible_focus(widget)) {
        draw_cursor(cr);
    }
    return TRUE;
}

// The press of the left button, once per press: a double click is two presses.
gboolean on_button_press(GtkWidget* widget, GdkEventButton* event) {
    if (event->type != GDK_BUTTON_PRESS || event->button != GDK_BUTTON_PRIMARY) {
        return FALSE;
    }
    gtk_widget_grab_focus(widget);
    handle_click(static_cast<unsigned>(event->x), static_cast<unsigned>(event->y));
    return TRUE;
}

gboolean on_key_press(GtkWidget* widget, GdkEventKey* event) {
    CursorKey key = CURSOR_PLAY;
    if (!find_board_key(event->keyval, &key)) {
        return GTK_WIDGET_CLASS(board_view_parent_class)->key_press_event(widget, event);
    }
    if (handle_cursor_key(key)) {
        gtk_widget_queue_draw(widget);
        move_board_accessible_focus(gtk_widget_has_focus(widget));
    }
    return TRUE;
}

gboolean on_focus_change(GtkWidget* widget, GdkEventFocus* event) {
    gtk_widget_queue_draw(widget);
    move_board_accessible_focus(event->in != 0);
    return FALSE;
}

}  // namespace

static void board_view_class_init(SorakusuBoardViewClass* view_class) {
    GtkWidgetClass* widget_class = GTK_WIDGET_CLASS(view_class);
    widget_class->draw = on_draw;
    widget_class->button_press_event = on_button_press;
    widget_class->key_press_event = on_key_press;
    widget_class->focus_in_event = on_focus_change;
    widget_class->focus_out_event = on_focus_change;
    gtk_widget_class_set_accessible_type(widget_class, board_accessible_get_type());
}

static void board_view_init(SorakusuBoardView* view) {
    gtk_widget_add_events(GTK_WIDGET(view), GDK_BUTTON_PRESS_MASK | GDK_KEY_PRESS_MASK);
}

void create_back_buffer() {
    back_buffer =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, BOARD_AREA_WIDTH, BOARD_AREA_HEIGHT);
    Shape frame[FRAME_SHAPE_COUNT];
    paint_shapes(frame, describe_board_frame(frame));
}

void draw_discs() {
    Shape discs[PLAYABLE_SQUARES];
    paint_shapes(discs, describe_discs(board, discs));
}

void release_back_buffer() {
    cairo_surface_destroy(back_buffer);
    back_buffer = nullptr;
}
