// The program's entry: the command line, then the GtkApplication. The application opens the
// main window on its first activation; a second start of the program activates the running
// one over D-Bus, which brings its window to the front. The program ends when the main window
// is gone: closed after the exit question, destroyed from outside, or on SIGINT / SIGTERM.
#include <gdk/gdkx.h>
#include <pango/pangocairo.h>

#include <glib-unix.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "gtk/gtk_program.h"
#include "match/main_window.h"
#include "sorakusu_version.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SORAKUSU_LEAK_CHECK 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SORAKUSU_LEAK_CHECK 1
#endif
#ifdef SORAKUSU_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace {

constexpr char PROGRAM_NAME[] = "sorakusu";
constexpr char USAGE[] = "usage: sorakusu [--help | --version]";
constexpr char HELP_TEXT[] =
    "ソラクス, a Reversi game against the computer or between two players.\n"
    "Opens the game's window; started again while it runs, brings that window to the front.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the program's name and version and exit\n";
constexpr char HELP_OPTION[] = "--help";
constexpr char SHORT_HELP_OPTION[] = "-h";
constexpr char VERSION_OPTION[] = "--version";
constexpr char START_FAILURE_TITLE[] = "ソラクス";
constexpr int EXIT_BAD_USAGE = 2;
constexpr int EXIT_DISPLAY_LOST = 1;
constexpr int EXIT_START_FAILED = 1;
// A program's command line goes on past this only to be refused.
constexpr int CONTINUE = -1;

// GDK on X11 probes OpenGL at start to choose its visuals, which loads the whole GL stack
// (tens of megabytes of it); the game draws with cairo only. A value set by the user wins.
constexpr char GL_VARIABLE[] = "GDK_GL";
constexpr char GL_OFF[] = "disable";

constexpr int NO_SIGNAL = 0;
constexpr int END_SIGNALS[] = {SIGINT, SIGTERM};
int ending_signal = NO_SIGNAL;
bool start_failed = false;

bool is_option(const char* argument, const char* option) {
    return std::strcmp(argument, option) == 0;
}

// The options are read before GTK starts, so that they work with no display at all. Returns
// the exit code when the command line is all the program has to do, CONTINUE otherwise.
int read_command_line(int argc, char** argv) {
    if (argc <= 1) {
        return CONTINUE;
    }
    const char* first = argv[1];
    const bool help = is_option(first, HELP_OPTION) || is_option(first, SHORT_HELP_OPTION);
    const bool version = is_option(first, VERSION_OPTION);
    if ((help || version) && argc == 2) {
        if (help) {
            std::printf("%s\n%s", USAGE, HELP_TEXT);
        } else {
            std::printf("%s %s\n", PROGRAM_NAME, SORAKUSU_VERSION);
        }
        // A full disk or a closed pipe gets one line with the system's reason, as the
        // engine gives.
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            std::fprintf(stderr, "%s: cannot write standard output: %s\n", PROGRAM_NAME,
                         std::strerror(errno));
            return EXIT_FAILURE;
        }
        return EXIT_SUCCESS;
    }
    const char* refused = (help || version) ? argv[2] : first;
    const char* what = refused[0] == '-' ? "unknown option" : "unexpected argument";
    std::fprintf(stderr, "%s: %s '%s'; %s\n", PROGRAM_NAME, what, refused, USAGE);
    return EXIT_BAD_USAGE;
}

// Xlib calls this when the connection to the X server breaks; it must not return.
int on_display_lost(Display* display) {
    std::fprintf(stderr, "%s: lost the connection to the display %s\n", PROGRAM_NAME,
                 DisplayString(display));
    _exit(EXIT_DISPLAY_LOST);
}

// Ctrl+C and SIGTERM end the program as a confirmed exit does, without the question.
gboolean on_end_signal(gpointer signal_number) {
    ending_signal = GPOINTER_TO_INT(signal_number);
    close_main_window();
    return G_SOURCE_CONTINUE;
}

void on_startup(GApplication*, gpointer) {
    GdkDisplay* display = gdk_display_get_default();
    if (GDK_IS_X11_DISPLAY(display)) {
        XSetIOErrorHandler(on_display_lost);
    }
    for (int signal_number : END_SIGNALS) {
        g_unix_signal_add(signal_number, on_end_signal, GINT_TO_POINTER(signal_number));
    }
}

void on_activate(GApplication* application, gpointer) {
    if (ending_signal != NO_SIGNAL) {
        return;
    }
    if (main_window == nullptr) {
        start_failed = !create_main_window(GTK_APPLICATION(application));
    } else {
        gtk_window_present(main_window);
    }
}

// Ended by a signal, the program ends by that same signal once all is released, so that the
// shell and a service manager see what ended it (a shell script stops on a Ctrl+C it sees).
// A sanitizer build checks for leaks first, as it does at a normal exit.
void end_by_signal(int signal_number) {
#ifdef SORAKUSU_LEAK_CHECK
    __lsan_do_leak_check();
#endif
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

// The display's name as the program was given it.
const char* display_name() {
    const char* name = g_getenv("DISPLAY");
    return name != nullptr ? name : "";
}

}  // namespace

// On the terminal, one line; where there is a display, also a message box, for a player who
// started the game from the desktop's menu.
void report_start_failure(StartStep step) {
    const char* text = start_failure_text(step);
    std::fprintf(stderr, "%s: ", PROGRAM_NAME);
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c != '\n') {
            std::fputc(*c, stderr);
        }
    }
    if (step == START_DISPLAY) {
        std::fprintf(stderr, " (DISPLAY=\"%s\")", display_name());
    }
    std::fputc('\n', stderr);
    if (step != START_DISPLAY) {
        GtkWidget* box = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR,
                                                GTK_BUTTONS_OK, "%s", text);
        gtk_window_set_title(GTK_WINDOW(box), START_FAILURE_TITLE);
        gtk_dialog_run(GTK_DIALOG(box));
        gtk_widget_destroy(box);
    }
}

int main(int argc, char** argv) {
    const int command_line_result = read_command_line(argc, argv);
    if (command_line_result != CONTINUE) {
        return command_line_result;
    }
    g_setenv(GL_VARIABLE, GL_OFF, FALSE);
    // The font map reads the font configuration in a thread of its own from the moment it
    // exists: made first, that reading overlaps GTK's start instead of delaying the first
    // measurement of the menu's texts.
    pango_cairo_font_map_get_default();
    // Opened here, not in the application's start, so that a missing display is told in the
    // game's words rather than the toolkit's.
    if (!gtk_init_check(nullptr, nullptr)) {
        report_start_failure(START_DISPLAY);
        return EXIT_START_FAILED;
    }
    GtkApplication* application = gtk_application_new(APPLICATION_ID, G_APPLICATION_DEFAULT_FLAGS);
    g_signal_connect(application, "startup", G_CALLBACK(on_startup), nullptr);
    g_signal_connect(application, "activate", G_CALLBACK(on_activate), nullptr);
    // The options have been read above; the application sees none.
    const int status = g_application_run(G_APPLICATION(application), 1, argv);
    g_object_unref(application);
    if (ending_signal != NO_SIGNAL) {
        end_by_signal(ending_signal);
    }
    return start_failed ? EXIT_START_FAILED : status;
}
