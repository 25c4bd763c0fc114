// The smallest GTK program with a window, for the start-up benchmark: what GTK costs before
// the game's own window, menu and board. Built as the game is, a GtkApplication with an id of
// its own and the same flags (so that both register on the session bus), it opens a window of
// the game's size and runs until it is closed.
#include <gtk/gtk.h>

namespace {

constexpr char APPLICATION_ID[] = "io.github.sorakusu.BareWindow";
constexpr int WINDOW_WIDTH = 532;
constexpr int WINDOW_HEIGHT = 550;

void on_activate(GApplication* application, gpointer) {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_application(GTK_WINDOW(window), GTK_APPLICATION(application));
    gtk_window_set_title(GTK_WINDOW(window), "bare");
    gtk_window_set_default_size(GTK_WINDOW(window), WINDOW_WIDTH, WINDOW_HEIGHT);
    gtk_widget_show(window);
}

}  // namespace

int main(int argc, char** argv) {
    GtkApplication* application = gtk_application_new(APPLICATION_ID, G_APPLICATION_DEFAULT_FLAGS);
    g_signal_connect(application, "activate", G_CALLBACK(on_activate), nullptr);
    const int status = g_application_run(G_APPLICATION(application), argc, argv);
    g_object_unref(application);
    return status;
}
