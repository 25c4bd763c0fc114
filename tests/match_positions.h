// Positions used by several match tests, drawn as the board shows them ('*' = marked).
#pragma once

#include "tests/match_test_support.h"

// clang-format off
const Picture START = {
    "........",
    "........",
    "........",
    "...WB...",
    "...BW...",
    "........",
    "........",
    "........",
};

const Picture START_BLACK_MARKS = {
    "........",
    "........",
    "...*....",
    "..*WB...",
    "...BW*..",
    "....*...",
    "........",
    "........",
};

const Picture START_WHITE_MARKS = {
    "........",
    "........",
    "....*...",
    "...WB*..",
    "..*BW...",
    "...*....",
    "........",
    "........",
};

// Black has played d3 (column 4, row 3); white's replies are marked.
const Picture AFTER_D3_WHITE_MARKS = {
    "........",
    "........",
    "..*B*...",
    "...BB...",
    "..*BW...",
    "........",
    "........",
    "........",
};

// B to move at a1 or c8. After c8, W has no move and B can still take a1 (a pass of W);
// after either move W is down to one disc that a1 or c8 takes.
const Picture PASS_AHEAD = {
    "*WBBBBBB",
    "........",
    "........",
    "........",
    "........",
    "........",
    "........",
    "BW*.....",
};

const Picture PASS_AHEAD_AFTER_C8 = {
    "*WBBBBBB",
    "........",
    "........",
    "........",
    "........",
    "........",
    "........",
    "BBB.....",
};

const Picture WIPED_OUT_AFTER_A1 = {
    "BBBBBBBB",
    "........",
    "........",
    "........",
    "........",
    "........",
    "........",
    "BBB.....",
};

// B's only move a1 takes W's last disc; 58 squares stay empty.
const Picture WIPE_OUT_AHEAD = {
    "*WB.....",
    "........",
    "........",
    "........",
    "........",
    "........",
    "........",
    "........",
};

// B's only move a1 fills the last square: 8 black and 56 white discs.
const Picture FULL_AHEAD = {
    "*WBBBBBB",
    "WWWWWWWW",
    "WWWWWWWW",
    "WWWWWWWW",
    "WWWWWWWW",
    "WWWWWWWW",
    "WWWWWWWW",
    "WWWWWWWW",
};

// B's only move a1 fills the last square and takes W's last disc.
const Picture FULL_OF_ONE_COLOUR_AHEAD = {
    "*WBBBBBB",
    "BBBBBBBB",
    "BBBBBBBB",
    "BBBBBBBB",
    "BBBBBBBB",
    "BBBBBBBB",
    "BBBBBBBB",
    "BBBBBBBB",
};

// B's only move a1 leaves neither side a move: 3 black, 1 white, 60 squares empty.
const Picture STUCK_AHEAD = {
    "*WB.....",
    "........",
    "........",
    "........",
    "........",
    "........",
    "........",
    ".......W",
};
// clang-format on
