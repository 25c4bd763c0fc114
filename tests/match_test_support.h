// Helpers shared by the match tests: positions drawn as pictures, the double's record as
// readable lines, and the pixel at the centre of a square.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "match/turn_controller.h"
#include "rules/board.h"
#include "tests/window_services_double.h"
#include "view/board_geometry.h"

// Eight rows of eight squares, top row first: '.' empty, 'B' black, 'W' white, '*' marked.
typedef const char* Picture[LAST_LINE];

// Centre pixel of column (or row) line.
inline unsigned centre_pixel(int line) {
    return SQUARE_PITCH * line + DISC_DIAMETER / 2;
}

// Sets board to the picture, with the ring intact. swap_colours draws B as white and W as
// black, so that one picture serves both colours.
inline void set_position(const Picture picture, bool swap_colours = false) {
    for (int i = 0; i < BOARD_CELLS; ++i) {
        board[i] = EDGE;
    }
    for (int row = FIRST_LINE; row <= LAST_LINE; ++row) {
        for (int column = FIRST_LINE; column <= LAST_LINE; ++column) {
            int8_t cell = EMPTY;
            switch (picture[row - 1][column - 1]) {
                case 'B':
                    cell = swap_colours ? WHITE : BLACK;
                    break;
                case 'W':
                    cell = swap_colours ? BLACK : WHITE;
                    break;
                case '*':
                    cell = MARK;
                    break;
                default:
                    break;
            }
            board[square_index(column, row)] = cell;
        }
    }
}

inline std::vector<int8_t> board_cells() {
    return std::vector<int8_t>(board, board + BOARD_CELLS);
}

inline std::vector<int8_t> picture_cells(const Picture picture, bool swap_colours = false) {
    std::vector<int8_t> saved = board_cells();
    set_position(picture, swap_colours);
    std::vector<int8_t> cells = board_cells();
    std::memcpy(board, saved.data(), BOARD_CELLS);
    return cells;
}

inline std::string describe(const ServiceEvent& event) {
    switch (event.kind) {
        case EVENT_MESSAGE_OPEN:
            return std::string("message ") + event.text;
        case EVENT_MESSAGE_CLOSE:
            return "message closed";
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
    }
    return "unknown";
}

// The record since the last reset, one line per event.
inline std::vector<std::string> recorded() {
    std::vector<std::string> lines;
    for (int i = 0; i < double_event_count(); ++i) {
        lines.push_back(describe(double_event(i)));
    }
    return lines;
}

// Only the texts of the message boxes, in the order they opened.
inline std::vector<std::string> recorded_messages() {
    std::vector<std::string> texts;
    for (int i = 0; i < double_event_count(); ++i) {
        if (double_event(i).kind == EVENT_MESSAGE_OPEN) {
            texts.push_back(double_event(i).text);
        }
    }
    return texts;
}

inline std::string count_text(int black, int white) {
    return "黒  " + std::to_string(black) + "個   白  " + std::to_string(white) + "個です。";
}

// Every test starts before the first game: start position, no game, empty record.
struct MatchTest : ::testing::Test {
    void SetUp() override {
        reset_board(board);
        turn = NO_GAME;
        computer_colour = NOT_SET_UP;
        double_reset();
    }
};
