// The program's entry: the page instantiates the module and calls start_program, which creates
// the main window; from then on the page's events call the entries of web_program.h. The
// picture is shown when the page gives the canvas's size (on_board_resize).
#include "match/main_window.h"
#include "web/web_program.h"

char page_input[PAGE_INPUT_CAPACITY];

namespace {

// A waiting call saves some tens of bytes (the settings dialog's 16); the computer's passes
// can nest one notice over another for every move left in a game, and there is room for
// all of them at once many times over.
constexpr int SUSPENDED_CALLS_CAPACITY = 8 * 1024;
alignas(8) uint8_t suspended_calls[SUSPENDED_CALLS_CAPACITY];

}  // namespace

char* page_input_buffer() {
    return page_input;
}

int page_input_capacity() {
    return PAGE_INPUT_CAPACITY;
}

uint8_t* suspended_calls_buffer() {
    return suspended_calls;
}

int suspended_calls_capacity() {
    return SUSPENDED_CALLS_CAPACITY;
}

void start_program() {
    create_main_window();
}

// The page has no exit code: it shows the sentence in place of the board.
void report_start_failure(StartStep step) {
    page_report_start_failure(start_failure_text(step));
}
