// The board widget: the portable picture's shapes filled with cairo into a back buffer of the
// window's device pixels, copied to the window pixel for pixel with the keyboard cursor's ring
// on top; and the board's mouse, keys, focus and scale, handed on to match control.
#include <cstdint>

#include "gtk/gtk_program.h"
#include "match/board_cursor.h"
#include "match/main_window.h"
#include "match/turn_controller.h"
#include "view/board_geometry.h"
#include "view/board_picture.h"

GtkWidget* board_view = nullptr;

namespace {

cairo_surface_t* back_buffer = nullptr;
// Device pixels per logical pixel, for the back buffer and the disc pictures.
int back_buffer_scale_factor = 1;

// Each kind of disc is drawn once into a picture of its own, which every square then copies:
// a copy costs a fraction of filling two circles. The corners are transparent, so that a copy
// changes only the disc's own pixels, as drawing the disc itself does.
struct DiscPicture {
    uint32_t fill;
    uint32_t outline;
    cairo_surface_t* surface;
};
constexpr int DISC_KINDS = 3;  // black, white and the ground's green for an empty square
DiscPicture disc_pictures[DISC_KINDS];
int disc_picture_count = 0;

constexpr double COLOUR_CHANNEL_MAX = 255.0;
constexpr double FULL_TURN = 2 * G_PI;

void set_colour(cairo_t* cr, uint32_t rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / COLOUR_CHANNEL_MAX,
                         ((rgb >> 8) & 0xFF) / COLOUR_CHANNEL_MAX,
                         (rgb & 0xFF) / COLOUR_CHANNEL_MAX);
}

void fill_ground(cairo_t* cr, uint32_t colour) {
    set_colour(cr, colour);
    cairo_paint(cr);
}

void fill_rectangle(cairo_t* cr, const Shape& rectangle) {
    set_colour(cr, rectangle.fill);
    cairo_rectangle(cr, rectangle.left, rectangle.top, rectangle.right - rectangle.left,
                    rectangle.bottom - rectangle.top);
    cairo_fill(cr);
}

void fill_circle(cairo_t* cr, double centre_x, double centre_y, double radius, uint32_t colour) {
    set_colour(cr, colour);
    cairo_new_path(cr);
    cairo_arc(cr, centre_x, centre_y, radius, 0, FULL_TURN);
    cairo_fill(cr);
}

// Without antialiasing: the outline's circle, then the fill's inside it.
void fill_disc(cairo_t* cr, const Shape& disc) {
    fill_circle(cr, disc.centre_x, disc.centre_y, disc.radius, disc.outline);
    if (disc.fill != disc.outline) {
        fill_circle(cr, disc.centre_x, disc.centre_y, disc.inner_radius, disc.fill);
    }
}

// The picture of this kind of disc, made on first use; none when every place is taken.
cairo_surface_t* disc_picture(const Shape& disc) {
    for (int i = 0; i < disc_picture_count; ++i) {
        if (disc_pictures[i].fill == disc.fill && disc_pictures[i].outline == disc.outline) {
            return disc_pictures[i].surface;
        }
    }
    if (disc_picture_count == DISC_KINDS) {
        return nullptr;
    }
    cairo_surface_t* surface = cairo_image_surface_create(
        CAIRO_FORMAT_ARGB32, disc.right - disc.left, disc.bottom - disc.top);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_translate(cr, -disc.left, -disc.top);
    fill_disc(cr, disc);
    cairo_destroy(cr);
    disc_pictures[disc_picture_count++] = {disc.fill, disc.outline, surface};
    return surface;
}

void release_disc_pictures() {
    for (int i = 0; i < disc_picture_count; ++i) {
        cairo_surface_destroy(disc_pictures[i].surface);
    }
    disc_picture_count = 0;
}

// At a whole-pixel offset the copy moves the picture's pixels unchanged.
void paint_disc(cairo_t* cr, const Shape& disc) {
    cairo_surface_t* picture = disc_picture(disc);
    if (picture == nullptr) {
        fill_disc(cr, disc);
        return;
    }
    cairo_set_source_surface(cr, picture, disc.left, disc.top);
    cairo_paint(cr);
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
// more green. The copy and the cursor are in device pixels, so the copy is pixel for pixel.
gboolean on_board_paint(GtkWidget* widget, cairo_t* cr) {
    fill_ground(cr, BOARD_GREEN);
    cairo_scale(cr, 1.0 / back_buffer_scale_factor, 1.0 / back_buffer_scale_factor);
    if (back_buffer != nullptr) {
        cairo_set_source_surface(cr, back_buffer, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
    }
    if (cursor_shown && gtk_widget_has_visible_focus(widget)) {
        Shape ring[CURSOR_SHAPE_COUNT];
        const int count = describe_cursor(cursor_column, cursor_row, back_buffer_scale(), ring);
        for (int i = 0; i < count; ++i) {
            fill_rectangle(cr, ring[i]);
        }
    }
    return TRUE;
}

// The press of the left button, once per press: a double click is two presses.
gboolean on_board_press(GtkWidget* widget, GdkEventButton* event) {
    if (event->type != GDK_BUTTON_PRESS || event->button != GDK_BUTTON_PRIMARY) {
        return FALSE;
    }
    gtk_widget_grab_focus(widget);
    handle_click(static_cast<unsigned>(event->x), static_cast<unsigned>(event->y));
    return TRUE;
}

gboolean on_board_key(GtkWidget* widget, GdkEventKey* event) {
    CursorKey key = CURSOR_PLAY;
    if (!find_board_key(event->keyval, &key)) {
        return GTK_WIDGET_CLASS(board_view_parent_class)->key_press_event(widget, event);
    }
    handle_board_key(key);
    return TRUE;
}

gboolean on_board_focus(GtkWidget*, GdkEventFocus* event) {
    handle_board_focus(event->in != 0);
    return FALSE;
}

// On a screen of another scale the picture is made anew at that scale.
void on_board_rescale(GObject*, GParamSpec*, gpointer) {
    if (back_buffer != nullptr &&
        gtk_widget_get_scale_factor(board_view) != back_buffer_scale_factor) {
        handle_rescale();
    }
}

}  // namespace

static void board_view_class_init(SorakusuBoardViewClass* view_class) {
    GtkWidgetClass* widget_class = GTK_WIDGET_CLASS(view_class);
    widget_class->draw = on_board_paint;
    widget_class->button_press_event = on_board_press;
    widget_class->key_press_event = on_board_key;
    widget_class->focus_in_event = on_board_focus;
    widget_class->focus_out_event = on_board_focus;
    gtk_widget_class_set_accessible_type(widget_class, board_accessible_get_type());
}

static void board_view_init(SorakusuBoardView* view) {
    gtk_widget_add_events(GTK_WIDGET(view), GDK_BUTTON_PRESS_MASK | GDK_KEY_PRESS_MASK);
    g_signal_connect(view, "notify::scale-factor", G_CALLBACK(on_board_rescale), nullptr);
}

bool create_back_buffer() {
    back_buffer_scale_factor = gtk_widget_get_scale_factor(board_view);
    back_buffer =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, BOARD_AREA_WIDTH * back_buffer_scale_factor,
                                   BOARD_AREA_HEIGHT * back_buffer_scale_factor);
    if (cairo_surface_status(back_buffer) != CAIRO_STATUS_SUCCESS) {
        release_back_buffer();
        return false;
    }
    return true;
}

double back_buffer_scale() {
    return back_buffer_scale_factor;
}

void paint_shapes(const Shape* shapes, int count) {
    cairo_t* cr = cairo_create(back_buffer);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    for (int i = 0; i < count; ++i) {
        switch (shapes[i].kind) {
            case SHAPE_GROUND:
                fill_ground(cr, shapes[i].fill);
                break;
            case SHAPE_RECTANGLE:
                fill_rectangle(cr, shapes[i]);
                break;
            case SHAPE_DISC:
                paint_disc(cr, shapes[i]);
                break;
        }
    }
    cairo_destroy(cr);
}

void show_board() {
    gtk_widget_queue_draw(board_view);
}

void show_cursor() {
    gtk_widget_queue_draw(board_view);
}

void release_back_buffer() {
    cairo_surface_destroy(back_buffer);
    back_buffer = nullptr;
    release_disc_pictures();
}
