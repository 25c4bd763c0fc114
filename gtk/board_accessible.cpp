// The board for assistive technology: a table of 8 x 8 cells, each named by its column, row
// and content ("4列3行 黒"), the cursor's cell focused while the board has the keyboard focus,
// and what match control tells a screen reader (each move once, "黒が4列3行に置きました", and the
// words for what a sighted player sees happen).
#include <gtk/gtk-a11y.h>

#include <cstring>
#include <utility>

#include "gtk/gtk_program.h"
#include "match/main_window.h"
#include "rules/board.h"
#include "view/board_geometry.h"
#include "view/board_text.h"

namespace {

constexpr int NO_SQUARE = -1;
constexpr int SPAN = 1;
constexpr char ANNOUNCEMENT_SIGNAL[] = "announcement";
constexpr char ACTIVE_DESCENDANT_SIGNAL[] = "active-descendant-changed";
constexpr char SQUARE_ID_FORMAT[] = "square-%d-%d";
constexpr int SQUARE_ID_CAPACITY = 16;
constexpr char NO_DESCRIPTION[] = "";
constexpr char TEXT_SEPARATOR[] = " ";
constexpr guint NO_SOURCE = 0;
// After the toolkit's own focus notices, which it sends from an idle turn of its loop; and what
// is told, after the cell's focus, so that it goes to the cell once a reader is on it.
constexpr gint AFTER_TOOLKIT_FOCUS = G_PRIORITY_DEFAULT_IDLE + 10;
constexpr gint AFTER_CELL_FOCUS = AFTER_TOOLKIT_FOCUS + 1;
// The accessibility bus's registry, which knows the events its clients listen for.
constexpr char A11Y_BUS_NAME[] = "org.a11y.Bus";
constexpr char A11Y_BUS_PATH[] = "/org/a11y/bus";
constexpr char A11Y_BUS_ADDRESS_VARIABLE[] = "AT_SPI_BUS_ADDRESS";
constexpr char REGISTRY_NAME[] = "org.a11y.atspi.Registry";
constexpr char REGISTRY_PATH[] = "/org/a11y/atspi/registry";
constexpr char REGISTRY_INTERFACE[] = "org.a11y.atspi.Registry";
constexpr gint BUS_TIMEOUT_MS = 1000;
// An event the registry lists is "Class:Name:detail" ("Object:Announcement:"); a part left
// empty stands for all.
constexpr char EVENT_PART_SEPARATOR[] = ":";
constexpr int EVENT_PARTS = 3;
constexpr char ANNOUNCEMENT_CLASS[] = "object";
constexpr char ANNOUNCEMENT_NAME[] = "announcement";

// The one board's accessible and its cells, by table index; null until a client asks.
AtkObject* board_table = nullptr;
AtkObject* squares[PLAYABLE_SQUARES];
// The cell holding the focused state, or NO_SQUARE.
int focused_square = NO_SQUARE;
// The cell whose focus clients are still to be told of, once the toolkit has told them of the
// board's; and the idle source that will.
int square_to_focus = NO_SQUARE;
guint focus_source = NO_SOURCE;
// What was told and not said yet, and the idle source that will say it; null when nothing waits.
GString* pending_text = nullptr;
guint pending_source = NO_SOURCE;
// The accessibility bus, once asked; and whether a client listens for announcements, as the
// registry last said (asked again once it says its listeners changed).
GDBusConnection* accessibility_bus = nullptr;
bool listeners_known = false;
bool announcements_heard = false;

bool is_table_index(int index) {
    return index >= 0 && index < PLAYABLE_SQUARES;
}

}  // namespace

// A square: a table cell with the extents of its disc box.
struct SorakusuSquareAccessible {
    // Must stay the first member: GObject treats a pointer to the instance as a pointer to its
    // parent.
    AtkObject parent_instance;
    // Table index 0-63, row by row from the top left. It is also the cell's place in squares and
    // its child number in the table.
    int index;
};
struct SorakusuSquareAccessibleClass {
    AtkObjectClass parent_class;
};

// Declared ahead because the type macro below names both functions before their definitions.
static void square_accessible_component_init(AtkComponentIface* iface);
static void square_accessible_table_cell_init(AtkTableCellIface* iface);

// Defines square_accessible_get_type and square_accessible_parent_class, and expects the class and
// instance init functions under the same prefix, so renaming one means renaming them together.
G_DEFINE_TYPE_WITH_CODE(SorakusuSquareAccessible, square_accessible, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, square_accessible_component_init)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_TABLE_CELL,
                                                  square_accessible_table_cell_init))

namespace {

// Takes any of the pointer types ATK passes in (object, component, table cell): in GObject an
// interface pointer is the address of the instance itself.
int square_index_of(gpointer object) {
    return reinterpret_cast<SorakusuSquareAccessible*>(object)->index;
}

gint square_get_index_in_parent(AtkObject* square) {
    return square_index_of(square);
}

AtkStateSet* square_ref_state_set(AtkObject* square) {
    AtkStateSet* states = ATK_OBJECT_CLASS(square_accessible_parent_class)->ref_state_set(square);
    atk_state_set_add_state(states, ATK_STATE_ENABLED);
    atk_state_set_add_state(states, ATK_STATE_SENSITIVE);
    atk_state_set_add_state(states, ATK_STATE_FOCUSABLE);
    // While the board has the keyboard, only the cursor's cell counts as showing: a screen
    // reader reading the row a cell is in (Orca does so on Up and Down in an application's
    // table) then reads the cursor's square alone, as a player moving over a board expects.
    if (board_view != nullptr && gtk_widget_get_mapped(board_view)) {
        atk_state_set_add_state(states, ATK_STATE_VISIBLE);
        if (focused_square == NO_SQUARE || square_index_of(square) == focused_square) {
            atk_state_set_add_state(states, ATK_STATE_SHOWING);
        }
    }
    if (square_index_of(square) == focused_square) {
        atk_state_set_add_state(states, ATK_STATE_FOCUSED);
    }
    return states;
}

// A client may still hold a cell after the board has gone; it then answers for an empty
// place.
void square_get_extents(AtkComponent* square, gint* x, gint* y, gint* width, gint* height,
                        AtkCoordType coord_type) {
    gint board_x = 0;
    gint board_y = 0;
    // The table answers in the requested coord_type, so adding the disc box's offset within the
    // board gives the cell's place in the same coordinates.
    if (board_table != nullptr) {
        atk_component_get_extents(ATK_COMPONENT(board_table), &board_x, &board_y, nullptr, nullptr,
                                  coord_type);
    }
    const int index = square_index_of(square);
    *x = board_x + disc_box_origin(table_column(index));
    *y = board_y + disc_box_origin(table_row(index));
    *width = DISC_DIAMETER;
    *height = DISC_DIAMETER;
}

AtkLayer square_get_layer(AtkComponent*) {
    return ATK_LAYER_WIDGET;
}

// ATK counts rows and columns from 0, the board from 1: the cell named column 4, row 3 has index
// 19 and reports row 2, column 3.
gboolean square_get_position(AtkTableCell* square, gint* row, gint* column) {
    const int index = square_index_of(square);
    *row = table_row(index) - FIRST_LINE;
    *column = table_column(index) - FIRST_LINE;
    return TRUE;
}

gint square_get_span(AtkTableCell*) {
    return SPAN;
}

gboolean square_get_row_column_span(AtkTableCell* square, gint* row, gint* column, gint* row_span,
                                    gint* column_span) {
    *row_span = SPAN;
    *column_span = SPAN;
    return square_get_position(square, row, column);
}

// The board has no header cells.
GPtrArray* square_get_header_cells(AtkTableCell*) {
    // An empty array rather than null; the caller owns it.
    return g_ptr_array_new();
}

// A new reference, as atk_table_cell_get_table hands it over.
AtkObject* square_get_table(AtkTableCell*) {
    return board_table != nullptr ? ATK_OBJECT(g_object_ref(board_table)) : nullptr;
}

}  // namespace

static void square_accessible_class_init(SorakusuSquareAccessibleClass* square_class) {
    AtkObjectClass* object_class = ATK_OBJECT_CLASS(square_class);
    object_class->get_index_in_parent = square_get_index_in_parent;
    object_class->ref_state_set = square_ref_state_set;
}

static void square_accessible_init(SorakusuSquareAccessible* square) {
    // Only a starting value: init runs inside g_object_new, before create_square can store the
    // real index.
    square->index = 0;
    atk_object_set_role(ATK_OBJECT(square), ATK_ROLE_TABLE_CELL);
}

static void square_accessible_component_init(AtkComponentIface* iface) {
    iface->get_extents = square_get_extents;
    iface->get_layer = square_get_layer;
}

static void square_accessible_table_cell_init(AtkTableCellIface* iface) {
    iface->get_position = square_get_position;
    iface->get_row_span = square_get_span;
    iface->get_column_span = square_get_span;
    iface->get_row_column_span = square_get_row_column_span;
    iface->get_column_header_cells = square_get_header_cells;
    iface->get_row_header_cells = square_get_header_cells;
    iface->get_table = square_get_table;
}

// The board: a table whose children are its 64 cells, row by row.
struct SorakusuBoardAccessible {
    // The widget accessible as parent supplies the board's own extents, which square_get_extents
    // builds on.
    GtkWidgetAccessible parent_instance;
};
struct SorakusuBoardAccessibleClass {
    GtkWidgetAccessibleClass parent_class;
};

static void board_accessible_table_init(AtkTableIface* iface);

G_DEFINE_TYPE_WITH_CODE(SorakusuBoardAccessible, board_accessible, GTK_TYPE_WIDGET_ACCESSIBLE,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_TABLE, board_accessible_table_init))

namespace {

AtkObject* create_square(AtkObject* table, int index) {
    AtkObject* square = ATK_OBJECT(g_object_new(square_accessible_get_type(), nullptr));
    reinterpret_cast<SorakusuSquareAccessible*>(square)->index = index;
    char id[SQUARE_ID_CAPACITY];
    g_snprintf(id, sizeof id, SQUARE_ID_FORMAT, table_column(index), table_row(index));
    atk_object_set_accessible_id(square, id);
    atk_object_set_parent(square, table);
    atk_object_set_name(square, board_cell_name(index));
    return square;
}

void board_initialize(AtkObject* table, gpointer widget) {
    ATK_OBJECT_CLASS(board_accessible_parent_class)->initialize(table, widget);
    atk_object_set_role(table, ATK_ROLE_TABLE);
    atk_object_set_name(table, BOARD_NAME);
    board_table = table;
    for (int index = 0; index < PLAYABLE_SQUARES; ++index) {
        squares[index] = create_square(table, index);
    }
}

void board_finalize(GObject* table) {
    for (AtkObject*& square : squares) {
        g_clear_object(&square);
    }
    board_table = nullptr;
    focused_square = NO_SQUARE;
    // Last, because the parent's finalize ends by freeing the instance.
    G_OBJECT_CLASS(board_accessible_parent_class)->finalize(table);
}

gint board_get_n_children(AtkObject*) {
    return PLAYABLE_SQUARES;
}

AtkObject* board_ref_child(AtkObject*, gint index) {
    if (!is_table_index(index)) {
        return nullptr;
    }
    // The caller gets a reference of its own and must release it; the array keeps its own.
    return ATK_OBJECT(g_object_ref(squares[index]));
}

AtkObject* board_ref_at(AtkTable* table, gint row, gint column) {
    // Row and column are tested separately because the combined index can hide an error: row 0,
    // column 8 would give 8, the first cell of the next row.
    if (row < 0 || row >= TABLE_SIDE || column < 0 || column >= TABLE_SIDE) {
        return nullptr;
    }
    return board_ref_child(ATK_OBJECT(table), row * TABLE_SIDE + column);
}

gint board_get_index_at(AtkTable*, gint row, gint column) {
    // Row 2, column 3 gives 2 * 8 + 3 = 19; the two functions below undo it with 19 % 8 = 3 and 19
    // / 8 = 2.
    return row * TABLE_SIDE + column;
}

gint board_get_column_at_index(AtkTable*, gint index) {
    return index % TABLE_SIDE;
}

gint board_get_row_at_index(AtkTable*, gint index) {
    return index / TABLE_SIDE;
}

gint board_get_side(AtkTable*) {
    return TABLE_SIDE;
}

}  // namespace

static void board_accessible_class_init(SorakusuBoardAccessibleClass* board_class) {
    AtkObjectClass* object_class = ATK_OBJECT_CLASS(board_class);
    object_class->initialize = board_initialize;
    object_class->get_n_children = board_get_n_children;
    object_class->ref_child = board_ref_child;
    G_OBJECT_CLASS(board_class)->finalize = board_finalize;
}

// Nothing to set up, but the type macro requires the function.
static void board_accessible_init(SorakusuBoardAccessible*) {}

static void board_accessible_table_init(AtkTableIface* iface) {
    iface->ref_at = board_ref_at;
    iface->get_index_at = board_get_index_at;
    iface->get_column_at_index = board_get_column_at_index;
    iface->get_row_at_index = board_get_row_at_index;
    iface->get_n_columns = board_get_side;
    iface->get_n_rows = board_get_side;
}

// The toolkit makes the table when a client first asks for the board's accessible, perhaps
// before the game has started: the cells take the game's names now.
void create_board_accessible() {
    if (board_table == nullptr) {
        return;
    }
    for (int index = 0; index < PLAYABLE_SQUARES; ++index) {
        const char* name = board_cell_name(index);
        if (std::strcmp(atk_object_get_name(squares[index]), name) != 0) {
            atk_object_set_name(squares[index], name);
        }
    }
}

void name_board_cell(int index, const char* name) {
    if (board_table != nullptr) {
        atk_object_set_name(squares[index], name);
    }
}

namespace {

void on_listeners_changed(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                          GVariant*, gpointer) {
    listeners_known = false;
}

// The accessibility bus, or null where there is none: at the address the environment gives, or
// the one the session's bus launcher knows.
GDBusConnection* connect_accessibility_bus() {
    gchar* address = g_strdup(g_getenv(A11Y_BUS_ADDRESS_VARIABLE));
    if (address == nullptr) {
        GDBusConnection* session = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        GVariant* reply = session == nullptr
                              ? nullptr
                              : g_dbus_connection_call_sync(
                                    session, A11Y_BUS_NAME, A11Y_BUS_PATH, A11Y_BUS_NAME,
                                    "GetAddress", nullptr, G_VARIANT_TYPE("(s)"),
                                    G_DBUS_CALL_FLAGS_NONE, BUS_TIMEOUT_MS, nullptr, nullptr);
        if (reply != nullptr) {
            g_variant_get(reply, "(s)", &address);
            g_variant_unref(reply);
        }
        g_clear_object(&session);
    }
    GDBusConnection* bus =
        address == nullptr
            ? nullptr
            : g_dbus_connection_new_for_address_sync(
                  address,
                  static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                    G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                  nullptr, nullptr, nullptr);
    g_free(address);
    if (bus != nullptr) {
        g_dbus_connection_signal_subscribe(bus, REGISTRY_NAME, REGISTRY_INTERFACE, nullptr,
                                           REGISTRY_PATH, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                                           on_listeners_changed, nullptr, nullptr);
    }
    return bus;
}

bool names_or_all(const char* part, const char* name) {
    return part == nullptr || *part == '\0' || g_ascii_strcasecmp(part, name) == 0;
}

bool is_announcement_event(const char* event) {
    gchar** parts = g_strsplit(event, EVENT_PART_SEPARATOR, EVENT_PARTS);
    const bool heard = names_or_all(parts[0], ANNOUNCEMENT_CLASS) &&
                       (parts[0] == nullptr || names_or_all(parts[1], ANNOUNCEMENT_NAME));
    g_strfreev(parts);
    return heard;
}

}  // namespace

// Whether a client of the accessibility bus listens for announcements (newer screen readers
// do; Orca 43 does not).
bool reader_hears_announcements() {
    if (g_signal_lookup(ANNOUNCEMENT_SIGNAL, ATK_TYPE_OBJECT) == 0) {
        return false;
    }
    if (accessibility_bus == nullptr) {
        accessibility_bus = connect_accessibility_bus();
    }
    if (accessibility_bus == nullptr || listeners_known) {
        return announcements_heard;
    }
    GVariant* reply = g_dbus_connection_call_sync(
        accessibility_bus, REGISTRY_NAME, REGISTRY_PATH, REGISTRY_INTERFACE, "GetRegisteredEvents",
        nullptr, G_VARIANT_TYPE("(a(ss))"), G_DBUS_CALL_FLAGS_NONE, BUS_TIMEOUT_MS, nullptr,
        nullptr);
    announcements_heard = false;
    if (reply != nullptr) {
        GVariantIter* events = nullptr;
        const gchar* listener = nullptr;
        const gchar* event = nullptr;
        g_variant_get(reply, "(a(ss))", &events);
        while (g_variant_iter_loop(events, "(&s&s)", &listener, &event)) {
            announcements_heard = announcements_heard || is_announcement_event(event);
        }
        g_variant_iter_free(events);
        g_variant_unref(reply);
        listeners_known = true;
    }
    return announcements_heard;
}

namespace {

// Where the keyboard is: the cursor's cell while the board has it, else the focused widget of
// the active window (a box's button).
AtkObject* focused_accessible() {
    if (focused_square != NO_SQUARE) {
        return squares[focused_square];
    }
    GList* windows = gtk_window_list_toplevels();
    AtkObject* focused = nullptr;
    for (GList* item = windows; item != nullptr && focused == nullptr; item = item->next) {
        GtkWindow* window = GTK_WINDOW(item->data);
        GtkWidget* widget = gtk_window_is_active(window) ? gtk_window_get_focus(window) : nullptr;
        focused = widget != nullptr ? gtk_widget_get_accessible(widget) : nullptr;
    }
    g_list_free(windows);
    return focused;
}

// One way, so that no reader says it twice: an announcement where a client listens for them
// (from the object with the keyboard focus, or the board); otherwise the description of the
// object with the keyboard focus, set to the text and at once cleared again (a reader says a
// description change of the focused object; ATK tells of one only from a description already
// set), so that nothing stale is read with the object later. While nothing has the keyboard (a
// box has gone and the main window is not active yet) the description waits for the board's
// cell to get it. Returns false when the text must wait.
bool tell(const char* text) {
    AtkObject* focused = focused_accessible();
    if (reader_hears_announcements()) {
        g_signal_emit_by_name(focused != nullptr ? focused : board_table, ANNOUNCEMENT_SIGNAL,
                              text);
        return true;
    }
    if (focused == nullptr) {
        return false;
    }
    atk_object_set_description(focused, NO_DESCRIPTION);
    atk_object_set_description(focused, text);
    atk_object_set_description(focused, NO_DESCRIPTION);
    return true;
}

gboolean tell_pending(gpointer) {
    pending_source = NO_SOURCE;
    if (board_table != nullptr && pending_text != nullptr && tell(pending_text->str)) {
        g_free(take_announcement());
    }
    return G_SOURCE_REMOVE;
}

void tell_pending_later() {
    if (pending_text != nullptr && pending_source == NO_SOURCE) {
        pending_source = g_idle_add_full(AFTER_CELL_FOCUS, tell_pending, nullptr, nullptr);
    }
}

void notify_focus(int now) {
    atk_object_notify_state_change(squares[now], ATK_STATE_FOCUSED, TRUE);
    g_signal_emit_by_name(board_table, ACTIVE_DESCENDANT_SIGNAL, squares[now]);
}

gboolean focus_square_now(gpointer) {
    focus_source = NO_SOURCE;
    if (board_table != nullptr && square_to_focus != NO_SQUARE &&
        square_to_focus == focused_square) {
        notify_focus(square_to_focus);
        tell_pending_later();
    }
    square_to_focus = NO_SQUARE;
    return G_SOURCE_REMOVE;
}

}  // namespace

// Said once the event that told it has been handled, so that a box it opens can say it instead
// (take_announcement); several told by one event are said together.
void announce(const char* text) {
    if (pending_text == nullptr) {
        pending_text = g_string_new(text);
    } else {
        g_string_append(g_string_append(pending_text, TEXT_SEPARATOR), text);
    }
    tell_pending_later();
}

gchar* take_announcement() {
    if (pending_source != NO_SOURCE) {
        g_source_remove(pending_source);
        pending_source = NO_SOURCE;
    }
    return pending_text != nullptr ? g_string_free(std::exchange(pending_text, nullptr), FALSE)
                                   : nullptr;
}

// The cell's focus is told after the board's own: told before it, a reader would end on the
// board's table (Orca does, naming the table and no square) when the board gains the keyboard
// at the start and after a box.
void focus_board_cell(int index, bool has_focus) {
    if (board_table == nullptr) {
        return;
    }
    const int now = has_focus ? index : NO_SQUARE;
    if (now == focused_square) {
        return;
    }
    const int before = focused_square;
    focused_square = now;
    if (before != NO_SQUARE) {
        atk_object_notify_state_change(squares[before], ATK_STATE_FOCUSED, FALSE);
    }
    // The cells whose showing state changed (square_ref_state_set) are told first.
    for (int index = 0; index < PLAYABLE_SQUARES; ++index) {
        const bool showed = before == NO_SQUARE || index == before;
        const bool shows = now == NO_SQUARE || index == now;
        if (showed != shows) {
            atk_object_notify_state_change(squares[index], ATK_STATE_SHOWING, shows);
        }
    }
    if (now == NO_SQUARE) {
        return;
    }
    if (before != NO_SQUARE) {
        notify_focus(now);
        return;
    }
    square_to_focus = now;
    if (focus_source == NO_SOURCE) {
        focus_source = g_idle_add_full(AFTER_TOOLKIT_FOCUS, focus_square_now, nullptr, nullptr);
    }
}

// The toolkit releases the table with the board widget, once no client holds it.
void release_board_accessible() {}
