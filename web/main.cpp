// The program's entry: the page instantiates the module and calls start_program, which creates
// the main window; from then on the page's events call the entries of web_program.h. The
// first picture comes when the page gives the canvas's size (on_board_resize).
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
