// The main window: built from main_window.ui, one small handler per signal handing on to
// match control (match/main_window.h).
#include "match/main_window.h"

#include "gtk/gtk_program.h"
#include "view/board_geometry.h"

GtkWindow* main_window = nullptr;

namespace {

gboolean start_new_game(gpointer) {
    handle_new_game();
    return G_SOURCE_REMOVE;
}

gboolean ask_to_exit(gpointer) {
    handle_close_request();
    return G_SOURCE_REMOVE;
}

gboolean show_about_box(gpointer) {
    handle_help_about();
    return G_SOURCE_REMOVE;
}

// The menu commands open their dialogs from an idle callback, after the activation has
// returned: activated through the accessibility bus, a dialog run inside the bus's handler
// would hold up every further call on the bus until it closed.
void on_game_start(GtkMenuItem*, gpointer) {
    g_idle_add(start_new_game, nullptr);
}

void on_game_exit(GtkMenuItem*, gpointer) {
    g_idle_add(ask_to_exit, nullptr);
}

void on_help_about(GtkMenuItem*, gpointer) {
    g_idle_add(show_about_box, nullptr);
}

// Only a confirmed exit closes the window; the close request itself never does.
gboolean on_main_window_delete(GtkWidget*, GdkEvent*, gpointer) {
    handle_close_request();
    return TRUE;
}

// However the window goes (the confirmed exit, a signal, another client destroying it), the
// game's part goes with it. The application ends with its last window.
void on_main_window_destroy(GtkWidget*, gpointer) {
    handle_main_window_gone();
    main_window = nullptr;
    board_view = nullptr;
}

// The program's icon, for the main window and every dialog, in the sizes the resource holds.
constexpr int WINDOW_ICON_SIZES[] = {16, 32, 48, 64, 128};
constexpr char ICON_PATH_FORMAT[] = RESOURCE_PATH "icons/%d.png";

void set_program_icon() {
    GList* icons = nullptr;
    for (int size : WINDOW_ICON_SIZES) {
        gchar* path = g_strdup_printf(ICON_PATH_FORMAT, size);
        GdkPixbuf* icon = gdk_pixbuf_new_from_resource(path, nullptr);
        g_free(path);
        if (icon != nullptr) {
            icons = g_list_append(icons, icon);
        }
    }
    gtk_window_set_default_icon_list(icons);
    g_list_free_full(icons, g_object_unref);
}

// The main window's height for a board area of BOARD_AREA_HEIGHT under the menu bar.
int window_height_for_board(GtkWidget* menu_bar) {
    int menu_bar_height = 0;
    gtk_widget_get_preferred_height(menu_bar, nullptr, &menu_bar_height);
    return menu_bar_height + BOARD_AREA_HEIGHT;
}

}  // namespace

bool create_main_window(GtkApplication* application) {
    // The board widget's type must exist before the builder meets it in main_window.ui.
    g_type_ensure(board_view_get_type());
    set_program_icon();
    GtkBuilder* builder = build_from_resource("main_window.ui");
    gtk_builder_add_callback_symbols(builder, "on_game_start", G_CALLBACK(on_game_start),
                                     "on_game_exit", G_CALLBACK(on_game_exit), "on_help_about",
                                     G_CALLBACK(on_help_about), "on_main_window_delete",
                                     G_CALLBACK(on_main_window_delete), "on_main_window_destroy",
                                     G_CALLBACK(on_main_window_destroy), nullptr);
    gtk_builder_connect_signals(builder, nullptr);
    main_window = GTK_WINDOW(gtk_builder_get_object(builder, "main-window"));
    board_view = GTK_WIDGET(gtk_builder_get_object(builder, "board"));
    GtkWidget* menu_bar = GTK_WIDGET(gtk_builder_get_object(builder, "menu-bar"));
    g_object_unref(builder);

    // The picture exists before the window is first shown: its first frame shows the board.
    if (!handle_start()) {
        gtk_widget_destroy(GTK_WIDGET(main_window));
        return false;
    }
    gtk_window_set_default_size(main_window, BOARD_AREA_WIDTH, window_height_for_board(menu_bar));
    gtk_window_set_application(main_window, application);
    gtk_widget_show(GTK_WIDGET(main_window));
    return true;
}

// The window's destroy signal ends the game's part at once.
void close_main_window() {
    if (main_window != nullptr) {
        gtk_widget_destroy(GTK_WIDGET(main_window));
    }
}
