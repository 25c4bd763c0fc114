// What the program's windows and dialogs have in common: built from the .ui files of the
// GResource, with stable accessible ids for assistive technology and tests.
#include "gtk/gtk_program.h"

namespace {

// GtkBuilder names the objects a .ui file leaves without an id "___object_N___".
constexpr char GENERATED_ID_PREFIX[] = "___";

void name_accessible(gpointer object, gpointer) {
    if (!GTK_IS_WIDGET(object)) {
        return;
    }
    const char* id = gtk_buildable_get_name(GTK_BUILDABLE(object));
    if (id != nullptr && !g_str_has_prefix(id, GENERATED_ID_PREFIX)) {
        set_accessible_id(GTK_WIDGET(object), id);
    }
}

}  // namespace

GtkBuilder* build_from_resource(const char* name) {
    gchar* path = g_strconcat(RESOURCE_PATH, name, nullptr);
    GtkBuilder* builder = gtk_builder_new_from_resource(path);
    g_free(path);
    GSList* objects = gtk_builder_get_objects(builder);
    g_slist_foreach(objects, name_accessible, nullptr);
    g_slist_free(objects);
    return builder;
}

void set_accessible_id(GtkWidget* widget, const char* id) {
    atk_object_set_accessible_id(gtk_widget_get_accessible(widget), id);
}

namespace {

// GtkDialog answers a close request with GTK_RESPONSE_DELETE_EVENT, which ends
// gtk_dialog_run; this answer is stopped before it gets there.
void refuse_close_response(GtkDialog* dialog, gint response, gpointer) {
    if (response == GTK_RESPONSE_DELETE_EVENT) {
        g_signal_stop_emission_by_name(dialog, "response");
    }
}

// And the dialog is not destroyed.
gboolean refuse_close_request(GtkWidget*, GdkEvent*, gpointer) {
    return TRUE;
}

}  // namespace

void close_only_by_buttons(GtkWidget* dialog) {
    g_signal_connect(dialog, "response", G_CALLBACK(refuse_close_response), nullptr);
    g_signal_connect(dialog, "delete-event", G_CALLBACK(refuse_close_request), nullptr);
}

gint run_dialog(GtkDialog* dialog) {
    // Held for the call: a dialog destroyed with the main window while it runs would otherwise
    // be gone when gtk_dialog_run returns.
    g_object_ref(dialog);
    const gint response = gtk_dialog_run(dialog);
    gtk_widget_destroy(GTK_WIDGET(dialog));
    g_object_unref(dialog);
    return response;
}
