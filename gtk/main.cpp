// The program's entry: opens the main window and runs the main loop until the exit is
// confirmed.
#include "gtk/gtk_program.h"

namespace {
// GDK on X11 probes OpenGL at start to choose its visuals, which loads the whole GL stack
// (tens of megabytes of it); the game draws with cairo only. A value set by the user wins.
constexpr char GL_VARIABLE[] = "GDK_GL";
constexpr char GL_OFF[] = "disable";
}  // namespace

int main(int argc, char** argv) {
    g_setenv(GL_VARIABLE, GL_OFF, FALSE);
    gtk_init(&argc, &argv);
    // The board widget's type must exist before the builder meets it in main_window.ui.
    g_type_ensure(board_view_get_type());
    create_main_window();
    gtk_main();
    return 0;
}
