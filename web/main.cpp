// The program's entry: the page calls start_program once the module is instantiated, then
// on_board_resize when it knows the canvas's size, which draws the first picture.
#include "web/web_program.h"

char page_input[PAGE_INPUT_CAPACITY];

char* page_input_buffer() {
    return page_input;
}

int page_input_capacity() {
    return PAGE_INPUT_CAPACITY;
}

void start_program() {
    page_set_board_area(BOARD_AREA_WIDTH, BOARD_AREA_HEIGHT);
    create_board_accessible();
}
