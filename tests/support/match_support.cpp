/*
 * Puts the program into a known state for the match tests, feeds it input and turns what the
 * double recorded into text that can be compared. Clicks go from a square's index through its
 * centre pixel to handle_click, the way a front end would deliver them. The program's state is
 * global and outlives a test, so start_the_program sets it anew. The record is read in two
 * vocabularies, match control's steps and the primitives called; the first falls back on the
 * second for events it has no words of its own for.
 */
#include "tests/support/match_support.h"

#include <cstdio>

#include "match/board_cursor.h"
#include "match/main_window.h"
#include "view/board_geometry.h"

std::string count_text(int black, int white) {
    // The buffer is as large as a recorded event's text, so the result compares directly with what
    // recorded_messages returns.
    char text[EVENT_TEXT_SIZE];
    std::snprintf(text, sizeof text, "黒  %d個   白  %d個です。", black, white);
    return text;
}

SettingsButtons settings_buttons(bool vs_cpu, int colour, bool second) {
    // Everything starts unchecked and white is expressed by colour_black staying false.
    SettingsButtons buttons = {};
    buttons.vs_cpu = vs_cpu;
    buttons.colour_black = colour == BLACK;
    buttons.second = second;
    return buttons;
}

// Works on a copy, so the caller's buttons stay as they were. The side is set whether or not the
// box is checked, which allows incomplete or contradictory choices to be built, such as a checked
// box with NO_SIDE.
SettingsButtons with_handicap(SettingsButtons buttons, bool checked, int side, int count) {
    buttons.handicap = checked;
    buttons.handicap_black = side == BLACK;
    buttons.handicap_white = side == WHITE;
    if (count != NO_COUNT) {
        // Count 3 checks corners[2]. The count is not range-checked, so it must be 1-4 or
        // NO_COUNT. Buttons already checked stay checked: a second call with another count leaves
        // both on.
        buttons.corners[count - 1] = true;
    }
    return buttons;
}

unsigned centre_pixel(int line) {
    return static_cast<unsigned>(disc_box_origin(line) + DISC_DIAMETER / 2);
}

// The horizontal pixel comes first. Index 34 (d3) gives column 34 % 10 = 4 and row 34 / 10 = 3.
void click_square(int index) {
    handle_click(centre_pixel(column_of(index)), centre_pixel(row_of(index)));
}

void start_the_program() {
    // The window of the test before goes first, as a program's window goes before it ends.
    handle_main_window_gone();
    set_start_position(board);
    turn = NO_GAME;
    computer_colour = NOT_SET_UP;
    cursor_column = FIRST_LINE;
    cursor_row = FIRST_LINE;
    cursor_shown = false;
    board_has_focus = false;
    // Resetting before handle_start keeps settings of the test before, such as a failing back
    // buffer or a hook, from acting on this start.
    double_reset();
    handle_start();
    // The start itself records events, and this second reset drops them. It leaves has_back_buffer
    // alone, so a back buffer made by the start still counts as existing.
    double_reset();
}

std::string describe(const ServiceEvent& event) {
    switch (event.kind) {
        case EVENT_MESSAGE_OPEN:
            return std::string("message ") + event.text;
        case EVENT_MESSAGE_CLOSE:
            return "message closed";
        case EVENT_QUESTION_OPEN:
            return std::string("question ") + event.title + " " + event.text;
        case EVENT_ANSWER_YES:
            return "answer yes";
        case EVENT_ANSWER_NO:
            return "answer no";
        case EVENT_TIMER_START:
            return "timer start";
        case EVENT_TIMER_STOP:
            return "timer stop";
        case EVENT_REDRAW:
            return "redraw";
        case EVENT_DIALOG_OPEN:
            return "dialog";
        case EVENT_DIALOG_OK:
            return "dialog OK";
        case EVENT_DIALOG_CANCEL:
            return "dialog Cancel";
        case EVENT_TICK:
            return "tick";
        case EVENT_ABOUT:
            return "about";
        case EVENT_CLOSE:
            return "close";
        case EVENT_START_FAILURE:
            return std::string("start failure ") + event.text;
        default:
            // The picture's and accessible board's events read the same in both vocabularies.
            return describe_primitive(event);
    }
}

// Titles are left out here, even for a question; describe shows a question's title but not a
// message's.
std::string describe_primitive(const ServiceEvent& event) {
    const std::string text = event.text;
    switch (event.kind) {
        case EVENT_MESSAGE_OPEN:
            return "show_game_message " + text;
        case EVENT_MESSAGE_CLOSE:
            return "(message closed)";
        case EVENT_QUESTION_OPEN:
            return "ask_yes_no " + text;
        case EVENT_ANSWER_YES:
            return "(yes)";
        case EVENT_ANSWER_NO:
            return "(no)";
        case EVENT_TIMER_START:
            return "start_computer_timer";
        case EVENT_TIMER_STOP:
            return "stop_computer_timer";
        case EVENT_REDRAW:
            return "show_board";
        case EVENT_DIALOG_OPEN:
            return "run_settings_dialog";
        case EVENT_DIALOG_OK:
            return "(OK)";
        case EVENT_DIALOG_CANCEL:
            return "(Cancel)";
        case EVENT_TICK:
            return "(tick)";
        case EVENT_ABOUT:
            return "run_about_box";
        case EVENT_CLOSE:
            return "close_main_window";
        case EVENT_START_FAILURE:
            return "report_start_failure " + text;
        case EVENT_CREATE_BACK_BUFFER:
            return "create_back_buffer";
        case EVENT_PAINT_SHAPES:
            return "paint_shapes " + text;
        case EVENT_SHOW_CURSOR:
            return "show_cursor";
        case EVENT_RELEASE_BACK_BUFFER:
            return "release_back_buffer";
        case EVENT_CREATE_ACCESSIBLE:
            return "create_board_accessible";
        case EVENT_NAME_CELL:
            return "name_board_cell " + text;
        case EVENT_ANNOUNCE:
            return "announce " + text;
        case EVENT_FOCUS_CELL:
            return "focus_board_cell " + text;
        case EVENT_RELEASE_ACCESSIBLE:
            return "release_board_accessible";
    }
    // kind is a plain int, so a value outside the enumeration can get this far.
    return "unknown";
}

// Oldest first. Events dropped because the record was full are missing, which
// double_events_dropped tells.
std::vector<std::string> recorded() {
    std::vector<std::string> lines;
    for (int i = 0; i < double_event_count(); ++i) {
        lines.push_back(describe(double_event(i)));
    }
    return lines;
}

std::vector<std::string> recorded_primitives() {
    std::vector<std::string> lines;
    for (int i = 0; i < double_event_count(); ++i) {
        lines.push_back(describe_primitive(double_event(i)));
    }
    return lines;
}

// The texts are copied into strings, so they stay valid after double_reset. Questions are not
// included, as they have a kind of their own.
std::vector<std::string> recorded_messages() {
    std::vector<std::string> texts;
    for (int i = 0; i < double_event_count(); ++i) {
        if (double_event(i).kind == EVENT_MESSAGE_OPEN) {
            texts.push_back(double_event(i).text);
        }
    }
    return texts;
}
