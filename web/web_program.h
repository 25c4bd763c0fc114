// What the pieces of the browser program share beyond the platform primitives
// (match/platform.h): the calls it makes into its page (the JavaScript modules beside it, which
// own the DOM, the canvas and the timers), the entries the page calls, and what each piece
// offers the others.
//
// Texts cross to the page as NUL-terminated UTF-8. The page's calls that wait for the player
// (the dialogs) suspend the call into the module until the player answers: the build passes
// the module through Binaryen's Asyncify, which lets such a call save its frames into a buffer
// of the program's (suspended_calls_buffer) and return, and later resume from them. The
// computer's timer keeps calling in meanwhile, so dialogs nest as modal loops do, and the
// page resumes the waiting calls innermost first.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__wasm__)
#define PAGE_CALL(name) __attribute__((import_module("page"), import_name(name)))
#define PAGE_ENTRY(name) __attribute__((export_name(name)))
#else
// Built natively, the page is whatever the program is linked with (a test's stand-in).
#define PAGE_CALL(name)
#define PAGE_ENTRY(name)
#endif

// What page_run_dialog and page_run_question answer when the dialog's first button (OK, はい)
// closed it; every other way of closing it (ｷｬﾝｾﾙ, いいえ, Escape where the dialog allows it)
// answers 0.
constexpr int DIALOG_ACCEPTED = 1;

// ---- the page's calls ----
extern "C" {
// Opens the dialog with this element id modally and returns when it is closed.
PAGE_CALL("run_dialog") int page_run_dialog(const char* id);
// Opens a new message box with this title and text, one OK button; returns when it is closed.
PAGE_CALL("run_message") void page_run_message(const char* title, const char* text);
// Opens a new question box with this title and text and the buttons はい (the default) and
// いいえ, which only those buttons close; DIALOG_ACCEPTED for はい.
PAGE_CALL("run_question") int page_run_question(const char* title, const char* text);
// Whether the check box or radio button with this element id is checked.
PAGE_CALL("is_checked") int page_is_checked(const char* id);
// Sets the text of the element with this id.
PAGE_CALL("set_text") void page_set_text(const char* id, const char* text);
// Calls on_computer_timer every interval_ms from now on; a running timer starts again.
PAGE_CALL("start_timer") void page_start_timer(int interval_ms);
PAGE_CALL("stop_timer") void page_stop_timer();
// The board area's size in board pixels (scale 1): the page lays the board out from it.
PAGE_CALL("set_board_area") void page_set_board_area(int width, int height);
// Where the grid lies in the board area, its lines' outermost pixels included (board pixels,
// right and bottom exclusive): what the page fits to a viewport smaller than the board area.
PAGE_CALL("set_board_grid") void page_set_board_grid(int left, int top, int right, int bottom);
// Shows the part left <= x < right, top <= y < bottom of a width x height RGBA picture on the
// board's canvas, at the same place (the picture lies at the canvas's top-left corner).
PAGE_CALL("show_picture")
void page_show_picture(const uint8_t* pixels, int width, int height, int left, int top, int right,
                       int bottom);
// Fills a rectangle of the canvas (device pixels) in colour 0xRRGGBB, over the picture.
PAGE_CALL("fill_rect")
void page_fill_rect(int left, int top, int width, int height, uint32_t colour);
// The grid cell of the square with this table index (row by row from the top left): the
// square's column and row and where it lies (its disc box, in board pixels), its name, and
// that it is the cell the keyboard reaches the board on, taking the focus now if take_focus is
// not 0. The cells are placed row by row, each row from the left.
PAGE_CALL("place_square")
void page_place_square(int index, int column, int row, int left, int top, int width, int height);
PAGE_CALL("name_square") void page_name_square(int index, const char* name);
PAGE_CALL("focus_square") void page_focus_square(int index, int take_focus);
// Says the text once through the page's live region.
PAGE_CALL("announce") void page_announce(const char* text);
// The exit is confirmed: the page takes the board and the menu away and says so.
PAGE_CALL("end_program") void page_end_program();
// The program cannot start: the page shows this text instead of the board.
PAGE_CALL("report_start_failure") void page_report_start_failure(const char* text);
}

// ---- the entries the page calls ----
extern "C" {
// Once, after the module is instantiated: creates the main window (main.cpp).
PAGE_ENTRY("start_program") void start_program();
// The board's canvas has this many device pixels: the picture is made anew at that size.
PAGE_ENTRY("on_board_resize") void on_board_resize(int width, int height);
// The primary button or a touch went down at (x, y), in board pixels at scale 1 from the
// board area's top-left corner.
PAGE_ENTRY("on_board_press") void on_board_press(unsigned x, unsigned y);
// Whether the key whose name (KeyboardEvent.key) is in page_input is one of the board's; the
// page keeps such a key from the browser and then calls on_board_key with the name still there.
PAGE_ENTRY("is_board_key") int is_board_key();
PAGE_ENTRY("on_board_key") void on_board_key();
PAGE_ENTRY("on_board_focus") void on_board_focus(int has_focus);
PAGE_ENTRY("on_computer_timer") void on_computer_timer();
PAGE_ENTRY("on_game_start") void on_game_start();
PAGE_ENTRY("on_game_exit") void on_game_exit();
PAGE_ENTRY("on_help_about") void on_help_about();
// Where the page writes a text it hands in (a key's name), NUL-terminated, and its size.
PAGE_ENTRY("page_input_buffer") char* page_input_buffer();
PAGE_ENTRY("page_input_capacity") int page_input_capacity();
// Where the page keeps the saved frames of the calls waiting for the player, one after the
// other (a dialog opened over another is the later one), and its size in bytes.
PAGE_ENTRY("suspended_calls_buffer") uint8_t* suspended_calls_buffer();
PAGE_ENTRY("suspended_calls_capacity") int suspended_calls_capacity();
}

constexpr int PAGE_INPUT_CAPACITY = 64;
extern char page_input[PAGE_INPUT_CAPACITY];

// main_window.cpp: the board area laid out on the page; the game's part starts with it
// (handle_start).
void create_main_window();

// pixel_memory.cpp: room for the back buffer's pixels, kept until the next reserve or release;
// null when there is no more memory.
uint8_t* reserve_pixel_memory(size_t bytes);
void release_pixel_memory();
