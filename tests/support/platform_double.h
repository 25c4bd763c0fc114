// A recording stand-in for a front end: every platform primitive of match/platform.h, linked
// into the tests in place of a toolkit. It keeps a virtual clock and the computer's timer's
// state, so that ticks come 700 ms after the latest start, and it imitates the modal loops:
// while a message box or the settings dialog is "open", virtual time may pass and due ticks
// are delivered to handle_computer_tick nested inside the call that opened it, as Windows does.
//
// Recording never allocates: events go into a fixed array, texts into fixed buffers.
#pragma once

#include <cstdint>

#include "match/new_game.h"

enum ServiceEventKind : int {
    EVENT_MESSAGE_OPEN,   // show_game_message: the box opens (text and title hold its own)
    EVENT_MESSAGE_CLOSE,  // ... and closes again
    EVENT_QUESTION_OPEN,  // ask_yes_no: the question opens (text and title hold its own)
    EVENT_ANSWER_YES,     // ... and is answered yes
    EVENT_ANSWER_NO,      // ... or no
    EVENT_TIMER_START,    // start_computer_timer
    EVENT_TIMER_STOP,     // stop_computer_timer
    EVENT_REDRAW,         // show_board: the window shows the picture anew
    EVENT_DIALOG_OPEN,    // run_settings_dialog: the dialog opens
    EVENT_DIALOG_OK,      // ... and is closed with OK
    EVENT_DIALOG_CANCEL,  // ... or with Cancel
    EVENT_TICK,           // the clock delivers a tick, recorded before handle_computer_tick
    EVENT_ABOUT,          // run_about_box
    EVENT_CLOSE,          // close_main_window, before the window's end comes back
    EVENT_START_FAILURE,  // report_start_failure (text holds the step's text)
    // The picture and the accessible board, recorded only after double_record_presentation.
    EVENT_CREATE_BACK_BUFFER,
    EVENT_PAINT_SHAPES,  // text holds the number of shapes
    EVENT_SHOW_CURSOR,
    EVENT_RELEASE_BACK_BUFFER,
    EVENT_CREATE_ACCESSIBLE,
    EVENT_NAME_CELL,   // text holds the cell's index and its name
    EVENT_ANNOUNCE,    // text holds the sentence
    EVENT_FOCUS_CELL,  // text holds the cell's index and whether the board has the focus
    EVENT_RELEASE_ACCESSIBLE,
};

constexpr int EVENT_TEXT_SIZE = 256;
constexpr int EVENT_TITLE_SIZE = 32;
constexpr int EVENT_CAPACITY = 8192;

struct ServiceEvent {
    int kind;
    long time_ms;  // virtual time of the event
    int8_t turn;   // turn at that moment
    int black;     // discs on board at that moment
    int white;
    char text[EVENT_TEXT_SIZE];    // the text of EVENT_MESSAGE_OPEN or EVENT_QUESTION_OPEN,
    char title[EVENT_TITLE_SIZE];  // and its title; else both empty
};

// Forgets all events, stops the timer, sets the clock to 0, closes boxes at once, makes the
// dialog answer Cancel and a question no, the back buffer succeed, records only match
// control's own steps, and removes the hooks. The
// game state (board, turn, computer_colour) is not touched.
void double_reset();

// Virtual time that every message box or question / the settings dialog stays open (default
// 0). Ticks falling due meanwhile are handled nested inside the open box.
void double_set_message_box_open_ms(long ms);
void double_set_dialog_open_ms(long ms);

// How the next and every later settings dialog is closed: OK with these buttons checked, or
// Cancel.
void double_set_dialog_ok(const SettingsButtons& buttons);
void double_set_dialog_cancel();

// The answer to every later question.
void double_set_answer(bool yes);

// From now on until the next reset, the picture's and the accessible board's primitives are
// recorded too (the kinds from EVENT_CREATE_BACK_BUFFER on).
void double_record_presentation();

// Whether create_back_buffer fails from now on.
void double_set_back_buffer_fails(bool fails);

// Called while a box or the dialog is open, before its open time passes; null for none.
typedef void (*MessageHook)(const char* text);
typedef void (*DialogHook)();
void double_set_message_hook(MessageHook hook);
void double_set_dialog_hook(DialogHook hook);

// The main message loop waits: virtual time passes and due ticks are handled.
void double_advance_ms(long ms);

long double_now_ms();
bool double_timer_running();
// When the running timer ticks next.
long double_timer_due_ms();
// Message boxes, questions and dialogs open at this moment.
int double_modal_depth();
// Whether a back buffer exists (made and not yet released).
bool double_has_back_buffer();

int double_event_count();
const ServiceEvent& double_event(int index);
// Events that did not fit into the record (0 unless a test runs very long without reset).
int double_events_dropped();
