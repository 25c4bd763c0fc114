// What the pieces of the GTK program share beyond the platform primitives (match/platform.h):
// the main window, the board widget, and what each piece offers the others.
#pragma once

#include <gtk/gtk.h>

#include "match/platform.h"

// The application's id (CMakeLists.txt), also the name of its .desktop file.
#define APPLICATION_ID SORAKUSU_APPLICATION_ID

// Where the program's GResource keeps its .ui files and icons.
#define RESOURCE_PATH "/io/github/sorakusu/Sorakusu/"

extern GtkWindow* main_window;
extern GtkWidget* board_view;

// main_window.cpp: builds the main window (the game's part starts with it, handle_start) and
// shows it; the application holds it while it is open. False when the game cannot start: the
// player has been told and nothing is left.
bool create_main_window(GtkApplication* application);

// board_view.cpp: the board widget, whose back buffer holds the picture at the window's scale.
GType board_view_get_type();

// ui_builder.cpp: what the windows and dialogs have in common.
// Builds the objects of the .ui resource; every widget's accessible id is its id there.
GtkBuilder* build_from_resource(const char* name);
void set_accessible_id(GtkWidget* widget, const char* id);
// Runs a dialog modally, destroys it and returns its response: GTK_RESPONSE_NONE when it went
// with the main window.
gint run_dialog(GtkDialog* dialog);
// For dialogs that only their buttons close: Escape and the close box, both a close request
// to GTK, do nothing. Call before gtk_dialog_run.
void close_only_by_buttons(GtkWidget* dialog);

// board_accessible.cpp: the board widget's accessible, a table of 64 cells, which the toolkit
// makes when the widget's accessible is first asked for.
GType board_accessible_get_type();
// What was told (announce) and not said yet, for a box opening now to say with its own text; null
// when nothing waits. The caller frees it (g_free).
gchar* take_announcement();
// Whether a client of the accessibility bus listens for ATK's announcements: then every text
// goes to it as one.
bool reader_hears_announcements();
