// The usual text form of a Reversi position: 64 squares, row 1 (top) first and each row's
// columns 1-8 from left to right, X or * black, O white, - or . empty; then the colour to
// move, X / * or O.
#pragma once

#include <cstddef>

#include "rules/board.h"

constexpr int POSITION_TEXT_LENGTH = PLAYABLE_SQUARES;
constexpr int PROBLEM_TEXT_SIZE = 160;
// Longest piece of user text quoted back in a problem line.
constexpr int QUOTE_LIMIT = 20;

// Why a text was refused, as one line for the user.
struct TextProblem {
    char text[PROBLEM_TEXT_SIZE];
};

// A piece of a longer text, not terminated.
struct TextSpan {
    const char* start;
    size_t length;
};

// How much of text a problem line quotes: all of it, or its first QUOTE_LIMIT characters.
int quoted_length(TextSpan text);

// Splits text at white space into at most max_spans pieces; returns how many pieces the
// text holds, which may be more than were stored.
int split_at_white_space(const char* text, TextSpan* spans, int max_spans);

// Squares and the colour to move; colour is null when the text ended after the squares. b is
// written when the squares are valid.
bool parse_squares_and_colour(TextSpan squares, const TextSpan* colour, Board b, int* colour_code,
                              TextProblem* problem);
// A whole position: squares, white space, colour, and nothing after them.
bool parse_position(const char* text, Board b, int* colour, TextProblem* problem);
