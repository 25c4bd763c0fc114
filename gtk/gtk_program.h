// What the pieces of the GTK program share: the main window, the board widget, and the
// functions each piece offers the others.
#pragma once

#include <gtk/gtk.h>

// Where the program's GResource keeps its .ui files and icons.
#define RESOURCE_PATH "/io/github/sorakusu/Sorakusu/"

extern GtkWindow* main_window;
extern GtkWidget* board_view;

// main_window.cpp
void create_main_window();

// board_view.cpp: the board widget and its back buffer, which holds the picture at scale 1.
GType board_view_get_type();
void create_back_buffer();
void draw_discs();
void release_back_buffer();

// about_box.cpp: runs the About box modally over the main window.
void run_about_box();

// ui_builder.cpp: what the windows and dialogs have in common.
// Builds the objects of the .ui resource; every widget's accessible id is its id there.
GtkBuilder* build_from_resource(const char* name);
void set_accessible_id(GtkWidget* widget, const char* id);
// For dialogs that only their buttons close: Escape and the close box, both a close request
// to GTK, do nothing. Call before gtk_dialog_run.
void close_only_by_buttons(GtkWidget* dialog);

// board_accessible.cpp: the board as a table of 64 cells for assistive technology.
GType board_accessible_get_type();
// After every redraw: renames the cells that changed and announces a move.
void update_board_accessible();
// After a new game's position is set: takes it as the starting point, announcing nothing.
void restart_board_accessible();
// After the cursor moved or the board gained or lost the keyboard focus: the cursor's cell
// holds the focused state while the board has the focus.
void move_board_accessible_focus(bool board_has_focus);
