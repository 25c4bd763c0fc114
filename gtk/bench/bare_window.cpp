// The smallest GTK program with a window, for the start-up benchmark: what GTK costs before
// the game's own window, menu and board. It opens a window of the game's size and runs until
// it is closed.
#include <gtk/gtk.h>

namespace {

constexpr int WINDOW_WIDTH = 532;
constexpr int WINDOW_HEIGHT = 550;

void on_destroy(GtkWidget*, gpointer) {
    gtk_main_quit();
}

}  // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "bare");
    gtk_window_set_default_size(GTK_WINDOW(window), WINDOW_WIDTH, WINDOW_HEIGHT);
    g_signal_connect(window, "destroy", G_CALLBACK(on_destroy), nullptr);
    gtk_widget_show(window);
    gtk_main();
    return 0;
}
