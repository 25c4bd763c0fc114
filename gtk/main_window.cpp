// The main window: built from main_window.ui, one small handler per signal handing on to
// match control or to the dialogs.
#include "gtk/gtk_program.h"
#include "match/exit_question.h"
#include "match/new_game.h"
#include "view/board_geometry.h"

GtkWindow* main_window = nullptr;

namespace {

gboolean start_new_game(gpointer) {
    handle_new_game();
    return G_SOURCE_REMOVE;
}

// Releases the back buffer and destroys the window, and ends the main loop.
void close_main_window() {
    gtk_widget_destroy(GTK_WIDGET(main_window));
    main_window = nullptr;
    board_view = nullptr;
    release_back_buffer();
    gtk_main_quit();
}

// Only a confirmed exit closes the window; the close request itself never does.
void on_close() {
    if (confirm_exit()) {
        close_main_window();
    }
}

gboolean ask_to_exit(gpointer) {
    on_close();
    return G_SOURCE_REMOVE;
}

gboolean show_about_box(gpointer) {
    run_about_box();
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

gboolean on_main_window_delete(GtkWidget*, GdkEvent*, gpointer) {
    on_close();
    return TRUE;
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

void create_main_window() {
    set_program_icon();
    GtkBuilder* builder = build_from_resource("main_window.ui");
    gtk_builder_add_callback_symbols(builder, "on_game_start", G_CALLBACK(on_game_start),
                                     "on_game_exit", G_CALLBACK(on_game_exit), "on_help_about",
                                     G_CALLBACK(on_help_about), "on_main_window_delete",
                                     G_CALLBACK(on_main_window_delete), nullptr);
    gtk_builder_connect_signals(builder, nullptr);
    main_window = GTK_WINDOW(gtk_builder_get_object(builder, "main-window"));
    board_view = GTK_WIDGET(gtk_builder_get_object(builder, "board"));
    GtkWidget* menu_bar = GTK_WIDGET(gtk_builder_get_object(builder, "menu-bar"));
    g_object_unref(builder);

    // The picture exists before the window is first shown: its first frame shows the board.
    create_back_buffer();
    draw_discs();
    gtk_window_set_default_size(main_window, BOARD_AREA_WIDTH, window_height_for_board(menu_bar));
    gtk_widget_show(GTK_WIDGET(main_window));
}
