// The program's entry: the page instantiates the module and calls start_program, which creates
// the main window; from then on the page's events call the entries of web_program.h. The
// picture is shown when the page gives the canvas's size (on_board_resize).
#include "match/main_window.h"
#include "web/web_program.h"

char page_input[PAGE_INPUT_CAPACITY];

char* page_input_buffer() {
    return page_input;
}

int page_input_capacity() {
    return PAGE_INPUT_CAPACITY;
}

void start_program() {
    create_main_window();
}

// The page has no exit code: it shows the sentence in place of the board.
void report_start_failure(StartStep step) {
    page_report_start_failure(start_failure_text(step));
}
