// The About box "情報". Only its OK button closes it: Escape and the close box arrive as a
// close request, which it refuses.
#include "gtk/gtk_program.h"
#include "sorakusu_version.h"

namespace {
const char ABOUT_TEXT[] = "ソラクス　Version " SORAKUSU_VERSION;
}  // namespace

void run_about_box() {
    GtkBuilder* builder = build_from_resource("about_box.ui");
    GtkWidget* box = GTK_WIDGET(gtk_builder_get_object(builder, "about"));
    gtk_label_set_text(GTK_LABEL(gtk_builder_get_object(builder, "about-text")), ABOUT_TEXT);
    gtk_window_set_transient_for(GTK_WINDOW(box), main_window);
    close_only_by_buttons(box);
    gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
    g_object_unref(builder);
}
