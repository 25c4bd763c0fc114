// A recording stand-in for the browser page, linked with the browser program's C++ in place of
// its JavaScript. It keeps a virtual clock and the page's interval timer, so that ticks come a
// full interval after the latest start, and it imitates the dialogs that wait for the player:
// while one is "open", virtual time may pass and due ticks call on_computer_timer nested inside
// the call that opened it, as the page's timer does on a stack of its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PageRecord {
    std::vector<std::string> dialogs;    // ids of the dialogs run, in order
    std::vector<std::string> messages;   // "title|text" of each message box
    std::vector<std::string> questions;  // "title|text" of each question box
    std::vector<std::string> announcements;
    std::string square_names[64];  // the latest name of each grid cell
    int names_given = 0;           // page_name_square calls
    int placed_squares = 0;        // page_place_square calls
    int focus_index = -1;          // the cell last made the keyboard's way onto the board
    int focus_taken = 0;           // page_focus_square calls that took the focus
    int board_area_width = 0;
    int board_area_height = 0;
    const uint8_t* pixels = nullptr;  // the picture last shown
    int picture_width = 0;
    int picture_height = 0;
    int pictures_shown = 0;
    long shown_pixels = 0;        // how many of them the last show copied to the canvas
    std::vector<uint8_t> screen;  // the canvas, RGBA: what the shows copied
    std::vector<int> board_grid;  // left, top, right, bottom
    std::vector<std::vector<int>> filled_rects;  // left, top, width, height since the last picture
    std::string about_text;
    bool ended = false;
    std::string start_failure;  // the text the page shows instead of the board
    int deepest_nesting = 0;    // the most dialogs open at once
};

// Forgets the record, stops the timer and sets the clock to 0; dialogs are answered by
// declining, every button is unchecked, nothing stays open.
void page_reset();
PageRecord& page_record();

// How dialogs of this id answer from now on (1 accepts, 0 declines), and which buttons the
// page reports checked.
void page_answer_dialog(const std::string& id, int answer);
void page_answer_questions(int answer);
void page_set_checked(const std::vector<std::string>& ids);
// Virtual time each dialog, message or question stays open; ticks due meanwhile run inside.
void page_set_open_ms(long ms);

// The page waits: virtual time passes and due ticks are delivered.
void page_advance_ms(long ms);
bool page_timer_running();
long page_now_ms();

// What a canvas shows before any picture: a colour the board never has.
constexpr uint32_t BLANK_CANVAS = 0xFF00FF;

// The RGB of the canvas's device pixel (x, y), as 0xRRGGBB.
uint32_t page_pixel(int x, int y);
