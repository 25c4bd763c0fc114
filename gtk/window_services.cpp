// The window services match control uses, on GTK: game messages, the computer's timer,
// redrawing and the settings dialog.
#include "match/window_services.h"

#include "gtk/gtk_program.h"
#include "match/computer_turn.h"
#include "match/turn_controller.h"

namespace {

constexpr char MESSAGE_TITLE[] = "確認";
constexpr char OK_LABEL[] = "OK";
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
// the ticks nest as timer messages do on Windows. One tick waits at a time, as a window
// timer never has two messages queued.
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

}  // namespace

void show_game_message(const char* text) {
    GtkWidget* message = gtk_message_dialog_new(
        main_window, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
        GTK_MESSAGE_OTHER, GTK_BUTTONS_NONE, "%s", text);
    gtk_window_set_title(GTK_WINDOW(message), MESSAGE_TITLE);
    GtkWidget* ok = gtk_dialog_add_button(GTK_DIALOG(message), OK_LABEL, GTK_RESPONSE_OK);
    gtk_dialog_set_default_response(GTK_DIALOG(message), GTK_RESPONSE_OK);
    set_accessible_id(message, "message");
    set_accessible_id(ok, "message-ok");
    run_dialog(GTK_DIALOG(message));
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

void redraw_board() {
    // A dialog that was open when the main window went returns into the game: nothing is left
    // to draw on.
    if (board_view == nullptr) {
        return;
    }
    draw_discs();
    gtk_widget_queue_draw(board_view);
    update_board_accessible();
}

void run_settings_dialog() {
    run_settings(main_window);
}
