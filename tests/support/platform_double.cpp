/*
 * Stands in for the platform: match control calls the primitives, which log an event with the
 * clock, turn and disc counts of that moment, and the tests steer the replies through the double_
 * functions. Time is a number that moves only in double_advance_ms, which also delivers the
 * computer's ticks. Boxes and the dialog call that same function while they are open, so a tick
 * can run match control again inside a primitive that has not returned yet. The state is
 * file-wide, so tests must call double_reset between them.
 */
#include "tests/support/platform_double.h"

#include <cstdio>
#include <cstring>

#include "match/computer_turn.h"
#include "match/main_window.h"
#include "match/platform.h"
#include "match/turn_controller.h"
#include "rules/board.h"

namespace {

ServiceEvent events[EVENT_CAPACITY];
int event_count = 0;
int events_dropped = 0;

long now_ms = 0;
bool timer_running = false;
long timer_due_ms = 0;
// A counter rather than a flag, because a tick handled inside one box can open another.
int modal_depth = 0;
bool back_buffer_fails = false;
bool recording_presentation = false;
// Follows create_back_buffer and release_back_buffer alone; double_reset does not change it.
bool has_back_buffer = false;

long message_box_open_ms = 0;
long dialog_open_ms = 0;
bool dialog_answers_ok = false;
bool answer_yes = false;
SettingsButtons dialog_buttons = {};
MessageHook message_hook = nullptr;
DialogHook dialog_hook = nullptr;

constexpr double DOUBLE_SCALE = 1.0;

// strncpy writes no terminating zero when the text fills the space, so the last byte is set by
// hand. A 32-byte title keeps at most 31 bytes; the cut counts bytes and can split a multi-byte
// character. Null gives an empty text.
void copy_text(char* to, int size, const char* text) {
    to[0] = '\0';
    if (text != nullptr) {
        std::strncpy(to, text, size - 1);
        to[size - 1] = '\0';
    }
}

void record(int kind, const char* text = nullptr, const char* title = nullptr) {
    // Relies on the order of ServiceEventKind: a kind placed from EVENT_CREATE_BACK_BUFFER on is
    // left out by default. Events left out here do not count as dropped.
    if (kind >= EVENT_CREATE_BACK_BUFFER && !recording_presentation) {
        return;
    }
    // A full record keeps its oldest events and only counts the later ones.
    if (event_count == EVENT_CAPACITY) {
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

// The platform primitives, as match control calls them.

void report_start_failure(StartStep step) {
    record(EVENT_START_FAILURE, start_failure_text(step));
}

// As on every platform, the window's end comes back at once.
void close_main_window() {
    // Recorded first, so that the close precedes whatever handle_main_window_gone records.
    record(EVENT_CLOSE);
    handle_main_window_gone();
}

bool create_back_buffer() {
    record(EVENT_CREATE_BACK_BUFFER);
    has_back_buffer = !back_buffer_fails;
    return has_back_buffer;
}

double back_buffer_scale() {
    return DOUBLE_SCALE;
}

void paint_shapes(const Shape*, int count) {
    char text[EVENT_TEXT_SIZE];
    std::snprintf(text, sizeof text, "%d", count);
    record(EVENT_PAINT_SHAPES, text);
}

void show_board() {
    record(EVENT_REDRAW);
}

void show_cursor() {
    record(EVENT_SHOW_CURSOR);
}

void release_back_buffer() {
    record(EVENT_RELEASE_BACK_BUFFER);
    has_back_buffer = false;
}

void create_board_accessible() {
    record(EVENT_CREATE_ACCESSIBLE);
}

void name_board_cell(int index, const char* name) {
    char text[EVENT_TEXT_SIZE];
    std::snprintf(text, sizeof text, "%d %s", index, name);
    record(EVENT_NAME_CELL, text);
}

void announce(const char* sentence) {
    record(EVENT_ANNOUNCE, sentence);
}

void focus_board_cell(int index, bool has_focus) {
    char text[EVENT_TEXT_SIZE];
    std::snprintf(text, sizeof text, "%d %s", index, has_focus ? "focused" : "unfocused");
    record(EVENT_FOCUS_CELL, text);
}

void release_board_accessible() {
    record(EVENT_RELEASE_ACCESSIBLE);
}

void show_game_message(const char* text, const char* title) {
    record(EVENT_MESSAGE_OPEN, text, title);
    ++modal_depth;
    // The hook runs with the box counted as open and before time passes, so it can look at the
    // state behind the box or change the double's settings.
    if (message_hook != nullptr) {
        message_hook(text);
    }
    // With 1500 ms open and a timer due in 700 that keeps running, ticks come at 700 and 1400,
    // recorded between the box's opening and closing.
    double_advance_ms(message_box_open_ms);
    --modal_depth;
    record(EVENT_MESSAGE_CLOSE);
}

bool ask_yes_no(const char* text, const char* title) {
    record(EVENT_QUESTION_OPEN, text, title);
    ++modal_depth;
    double_advance_ms(message_box_open_ms);
    --modal_depth;
    // Read after the open time, so an answer set by a message hook meanwhile still counts.
    const bool yes = answer_yes;
    record(yes ? EVENT_ANSWER_YES : EVENT_ANSWER_NO);
    return yes;
}

void start_computer_timer() {
    record(EVENT_TIMER_START);
    timer_running = true;
    // A restart replaces the due time instead of adding a second tick: started at 0 and again at
    // 300, the timer is due at 1000, not at 700.
    timer_due_ms = now_ms + COMPUTER_DELAY_MS;
}

void stop_computer_timer() {
    record(EVENT_TIMER_STOP);
    timer_running = false;
}

bool run_settings_dialog(SettingsButtons* buttons) {
    record(EVENT_DIALOG_OPEN);
    ++modal_depth;
    if (dialog_hook != nullptr) {
        dialog_hook();
    }
    double_advance_ms(dialog_open_ms);
    --modal_depth;
    // The reply is looked up after the hook and the open time, so the hook may still choose it. On
    // Cancel the caller's buttons stay untouched.
    record(dialog_answers_ok ? EVENT_DIALOG_OK : EVENT_DIALOG_CANCEL);
    if (dialog_answers_ok) {
        *buttons = dialog_buttons;
    }
    return dialog_answers_ok;
}

void run_about_box() {
    record(EVENT_ABOUT);
}

// Control of the double.

void double_reset() {
    event_count = 0;
    events_dropped = 0;
    now_ms = 0;
    timer_running = false;
    timer_due_ms = 0;
    modal_depth = 0;
    back_buffer_fails = false;
    recording_presentation = false;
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
void double_set_back_buffer_fails(bool fails) {
    back_buffer_fails = fails;
}
void double_record_presentation() {
    recording_presentation = true;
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
    // A nested box may already have moved the clock past until, and it must not go back. Advancing
    // 1000 from 0 with a tick at 700 that opens a 500 ms box ends at 1200.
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
// Meaningful only while the timer runs; stopping it leaves the old value.
long double_timer_due_ms() {
    return timer_due_ms;
}
int double_modal_depth() {
    return modal_depth;
}
bool double_has_back_buffer() {
    return has_back_buffer;
}
int double_event_count() {
    return event_count;
}
// The index must be below double_event_count. The reference points into the fixed array, so events
// recorded after a reset overwrite what it shows.
const ServiceEvent& double_event(int index) {
    return events[index];
}
int double_events_dropped() {
    return events_dropped;
}
