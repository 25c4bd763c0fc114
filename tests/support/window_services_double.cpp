/*
 * Plays the window system for match control on a virtual clock and logs each service call with the
 * time, turn and disc counts of that moment. Time moves only in double_advance_ms, which delivers
 * due ticks to handle_computer_tick. The message, question and dialog services call it too, so a
 * tick can arrive inside an open box and open another. All state is file-wide and lasts until
 * double_reset.
 */
#include "tests/support/window_services_double.h"

#include <cstring>

#include "match/computer_turn.h"
#include "match/turn_controller.h"
#include "match/window_services.h"
#include "rules/board.h"

namespace {

ServiceEvent events[EVENT_CAPACITY];
int event_count = 0;
int events_dropped = 0;

long now_ms = 0;
bool timer_running = false;
long timer_due_ms = 0;
int modal_depth = 0;

long message_box_open_ms = 0;
long dialog_open_ms = 0;
bool dialog_answers_ok = false;
bool answer_yes = false;
SettingsButtons dialog_buttons = {};
MessageHook message_hook = nullptr;
DialogHook dialog_hook = nullptr;

void copy_text(char* to, int size, const char* text) {
    // Slots are reused after a reset, so a null text must clear what an earlier event left there.
    to[0] = '\0';
    if (text != nullptr) {
        std::strncpy(to, text, size - 1);
        to[size - 1] = '\0';
    }
}

void record(int kind, const char* text = nullptr, const char* title = nullptr) {
    if (event_count == EVENT_CAPACITY) {
        // A full record keeps its oldest events and only counts the later ones; the services
        // themselves go on working.
        ++events_dropped;
        return;
    }
    ServiceEvent& event = events[event_count++];
    const DiscCount discs = count_discs(board);
    event.kind = kind;
    event.time_ms = now_ms;
    event.turn = turn;
    event.black = discs.black;
    event.white = discs.white;
    copy_text(event.text, EVENT_TEXT_SIZE, text);
    copy_text(event.title, EVENT_TITLE_SIZE, title);
}

}  // namespace

// The window services, as match control calls them.

void show_game_message(const char* text, const char* title) {
    record(EVENT_MESSAGE_OPEN, text, title);
    ++modal_depth;
    if (message_hook != nullptr) {
        message_hook(text);
    }
    double_advance_ms(message_box_open_ms);
    --modal_depth;
    record(EVENT_MESSAGE_CLOSE);
}

bool ask_yes_no(const char* text, const char* title) {
    record(EVENT_QUESTION_OPEN, text, title);
    ++modal_depth;
    double_advance_ms(message_box_open_ms);
    --modal_depth;
    // Read after the wait, so an answer set by a tick handled meanwhile still counts.
    const bool yes = answer_yes;
    record(yes ? EVENT_ANSWER_YES : EVENT_ANSWER_NO);
    return yes;
}

void start_computer_timer() {
    record(EVENT_TIMER_START);
    timer_running = true;
    // A restart replaces the pending tick: with a delay of 700, starts at 0 and 300 give the first
    // tick at 1000, not 700.
    timer_due_ms = now_ms + COMPUTER_DELAY_MS;
}

void stop_computer_timer() {
    record(EVENT_TIMER_STOP);
    timer_running = false;
}

void redraw_board() {
    record(EVENT_REDRAW);
}

void run_settings_dialog() {
    record(EVENT_DIALOG_OPEN);
    ++modal_depth;
    if (dialog_hook != nullptr) {
        dialog_hook();
    }
    double_advance_ms(dialog_open_ms);
    if (dialog_answers_ok) {
        // Runs while modal_depth still counts the dialog, so events it causes are recorded between
        // the dialog's opening and its OK.
        apply_settings(dialog_buttons);
    }
    --modal_depth;
    record(dialog_answers_ok ? EVENT_DIALOG_OK : EVENT_DIALOG_CANCEL);
}

// Control of the double.

void double_reset() {
    // Old entries need no clearing, since record overwrites every field of a slot. Not for use
    // inside a hook: the open call would then lower modal_depth below 0.
    event_count = 0;
    events_dropped = 0;
    now_ms = 0;
    timer_running = false;
    timer_due_ms = 0;
    modal_depth = 0;
    message_box_open_ms = 0;
    dialog_open_ms = 0;
    dialog_answers_ok = false;
    answer_yes = false;
    dialog_buttons = SettingsButtons{};
    message_hook = nullptr;
    dialog_hook = nullptr;
}

void double_set_message_box_open_ms(long ms) {
    message_box_open_ms = ms;
}
void double_set_dialog_open_ms(long ms) {
    dialog_open_ms = ms;
}

void double_set_dialog_ok(const SettingsButtons& buttons) {
    dialog_answers_ok = true;
    dialog_buttons = buttons;
}

void double_set_dialog_cancel() {
    dialog_answers_ok = false;
}
void double_set_answer(bool yes) {
    answer_yes = yes;
}
void double_set_message_hook(MessageHook hook) {
    message_hook = hook;
}
void double_set_dialog_hook(DialogHook hook) {
    dialog_hook = hook;
}

void double_advance_ms(long ms) {
    const long until = now_ms + ms;
    // A tick handler may open a box that lets time pass; the next due time is set before the
    // handler runs so that the nested loop delivers the following ticks.
    while (timer_running && timer_due_ms <= until) {
        now_ms = timer_due_ms;
        timer_due_ms = now_ms + COMPUTER_DELAY_MS;
        record(EVENT_TICK);
        handle_computer_tick();
    }
    // A nested wait may already have passed this call's end. If a tick at 700 opens a box for 1000
    // ms, the clock stands at 1700 when an outer wait until 800 resumes, and it must not run
    // backwards.
    if (now_ms < until) {
        now_ms = until;
    }
}

long double_now_ms() {
    return now_ms;
}
bool double_timer_running() {
    return timer_running;
}
long double_timer_due_ms() {
    // Keeps its last value after a stop, so it means something only while the timer runs.
    return timer_due_ms;
}
int double_modal_depth() {
    return modal_depth;
}
int double_event_count() {
    return event_count;
}
const ServiceEvent& double_event(int index) {
    return events[index];
}
int double_events_dropped() {
    return events_dropped;
}
