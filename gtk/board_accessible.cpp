// The board for assistive technology: a table of 8 x 8 cells, each named by its column, row
// and content ("4列3行 黒"), the cursor's cell focused while the board has the keyboard focus,
// and one announcement per move ("黒が4列3行に置きました"), as match control tells them.
#include <gtk/gtk-a11y.h>

#include <cstring>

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

// The one board's accessible and its cells, by table index; null until a client asks.
AtkObject* board_table = nullptr;
AtkObject* squares[PLAYABLE_SQUARES];
// The cell holding the focused state, or NO_SQUARE.
int focused_square = NO_SQUARE;

bool is_table_index(int index) {
    return index >= 0 && index < PLAYABLE_SQUARES;
}

}  // namespace

// A square: a table cell with the extents of its disc box.
struct SorakusuSquareAccessible {
    AtkObject parent_instance;
    int index;
};
struct SorakusuSquareAccessibleClass {
    AtkObjectClass parent_class;
};

static void square_accessible_component_init(AtkComponentIface* iface);
static void square_accessible_table_cell_init(AtkTableCellIface* iface);

G_DEFINE_TYPE_WITH_CODE(SorakusuSquareAccessible, square_accessible, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, square_accessible_component_init)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_TABLE_CELL,
                                                  square_accessible_table_cell_init))

namespace {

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
    if (board_view != nullptr && gtk_widget_get_mapped(board_view)) {
        atk_state_set_add_state(states, ATK_STATE_VISIBLE);
        atk_state_set_add_state(states, ATK_STATE_SHOWING);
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
    G_OBJECT_CLASS(board_accessible_parent_class)->finalize(table);
}

gint board_get_n_children(AtkObject*) {
    return PLAYABLE_SQUARES;
}

AtkObject* board_ref_child(AtkObject*, gint index) {
    if (!is_table_index(index)) {
        return nullptr;
    }
    return ATK_OBJECT(g_object_ref(squares[index]));
}

AtkObject* board_ref_at(AtkTable* table, gint row, gint column) {
    if (row < 0 || row >= TABLE_SIDE || column < 0 || column >= TABLE_SIDE) {
        return nullptr;
    }
    return board_ref_child(ATK_OBJECT(table), row * TABLE_SIDE + column);
}

gint board_get_index_at(AtkTable*, gint row, gint column) {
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

void announce_move(const char* sentence) {
    if (board_table != nullptr && g_signal_lookup(ANNOUNCEMENT_SIGNAL, ATK_TYPE_OBJECT) != 0) {
        g_signal_emit_by_name(board_table, ANNOUNCEMENT_SIGNAL, sentence);
    }
}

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
    if (now != NO_SQUARE) {
        atk_object_notify_state_change(squares[now], ATK_STATE_FOCUSED, TRUE);
        g_signal_emit_by_name(board_table, ACTIVE_DESCENDANT_SIGNAL, squares[now]);
    }
}

// The toolkit releases the table with the board widget, once no client holds it.
void release_board_accessible() {}
