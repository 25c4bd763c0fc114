// Messages, the question and the computer's timer on GTK: message dialogs over the main
// window, and a timeout whose ticks go to match control.
#include "gtk/gtk_program.h"
#include "match/computer_turn.h"
#include "match/turn_controller.h"

namespace {

constexpr char OK_LABEL[] = "OK";
// The toolkit's stock labels follow the locale; the program's own are always Japanese.
constexpr char YES_LABEL[] = "はい";
constexpr char NO_LABEL[] = "いいえ";
constexpr guint NO_SOURCE = 0;

guint computer_timeout = NO_SOURCE;
guint pending_tick = NO_SOURCE;

gboolean run_computer_tick(gpointer) {
    pending_tick = NO_SOURCE;
    handle_computer_tick();
    return G_SOURCE_REMOVE;
}

// The timeout only queues the tick: a message opened by the tick then runs its own loop
// outside the timeout's callback, so the timeout keeps firing while the message is open and
// each tick is handled inside the message opened before it. At most one tick waits: a
// timeout that finds one waiting queues no other.
gboolean on_computer_timeout(gpointer) {
    if (pending_tick == NO_SOURCE) {
        pending_tick = g_idle_add(run_computer_tick, nullptr);
    }
    return G_SOURCE_CONTINUE;
}

void remove_source(guint* source) {
    if (*source != NO_SOURCE) {
        g_source_remove(*source);
        *source = NO_SOURCE;
    }
}

GtkWidget* new_message_box(const char* text, const char* title) {
    GtkWidget* box = gtk_message_dialog_new(
        main_window, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
        GTK_MESSAGE_OTHER, GTK_BUTTONS_NONE, "%s", text);
    gtk_window_set_title(GTK_WINDOW(box), title);
    return box;
}

// Boxes open now, one over another.
int open_boxes = 0;

gboolean forget_what_was_told(GtkWidget* button, GdkEvent*, gpointer) {
    atk_object_set_description(gtk_widget_get_accessible(button), "");
    g_signal_handlers_disconnect_by_func(button, reinterpret_cast<gpointer>(forget_what_was_told),
                                         nullptr);
    return GDK_EVENT_PROPAGATE;
}

// A move told just before a box opened over the main window (the notice it brings) is said with
// the box, as the description of the button the keyboard lands on: told on its own, a reader
// would break it off to say the box. Once the button has lost the keyboard the description goes,
// so that it is not read again when the keyboard comes back. A box over another box leaves it to
// be told as usual: a reader takes the second of two alike boxes for the first and says neither
// it nor its button anew. A reader that listens for announcements hears it as one.
void describe_by_what_was_told(GtkWidget* button) {
    gchar* told = open_boxes == 0 && !reader_hears_announcements() ? take_announcement() : nullptr;
    if (told != nullptr) {
        atk_object_set_description(gtk_widget_get_accessible(button), told);
        g_signal_connect(button, "focus-out-event", G_CALLBACK(forget_what_was_told), nullptr);
        g_free(told);
    }
}

gint run_box(GtkDialog* box) {
    ++open_boxes;
    const gint response = run_dialog(box);
    --open_boxes;
    return response;
}

}  // namespace

void show_game_message(const char* text, const char* title) {
    GtkWidget* message = new_message_box(text, title);
    GtkWidget* ok = gtk_dialog_add_button(GTK_DIALOG(message), OK_LABEL, GTK_RESPONSE_OK);
    gtk_dialog_set_default_response(GTK_DIALOG(message), GTK_RESPONSE_OK);
    set_accessible_id(message, "message");
    set_accessible_id(ok, "message-ok");
    describe_by_what_was_told(ok);
    run_box(GTK_DIALOG(message));
}

// Only the buttons answer: Escape and the close box do nothing. The game's one question is
// the exit question, and assistive tools find it by these ids.
bool ask_yes_no(const char* text, const char* title) {
    GtkWidget* question = new_message_box(text, title);
    GtkWidget* yes = gtk_dialog_add_button(GTK_DIALOG(question), YES_LABEL, GTK_RESPONSE_YES);
    GtkWidget* no = gtk_dialog_add_button(GTK_DIALOG(question), NO_LABEL, GTK_RESPONSE_NO);
    gtk_dialog_set_default_response(GTK_DIALOG(question), GTK_RESPONSE_YES);
    close_only_by_buttons(question);
    set_accessible_id(question, "exit-question");
    set_accessible_id(yes, "exit-yes");
    set_accessible_id(no, "exit-no");
    describe_by_what_was_told(yes);
    return run_box(GTK_DIALOG(question)) == GTK_RESPONSE_YES;
}

// Starting the timer again restarts the wait and drops a tick that has not run yet, so the
// next tick comes a full delay after the latest start.
void start_computer_timer() {
    stop_computer_timer();
    // The timer ends with the main window and never outlives it.
    if (main_window == nullptr) {
        return;
    }
    computer_timeout = g_timeout_add(COMPUTER_DELAY_MS, on_computer_timeout, nullptr);
}

void stop_computer_timer() {
    remove_source(&computer_timeout);
    remove_source(&pending_tick);
}
