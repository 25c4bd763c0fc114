// Positions used by several match tests, as diagrams (+ is a marked square). The start
// position and its marks are in board_diagram.h.
#pragma once

// clang-format off
// Black has played d3 (column 4, row 3); white's replies are marked.
const char AFTER_D3_WHITE_MARKS[] =
    "--------"
    "--------"
    "--+X+---"
    "---XX---"
    "--+XO---"
    "--------"
    "--------"
    "--------";

// B to move at a1 or c8. After c8, W has no move and B can still take a1 (a pass of W);
// after either move W is down to one disc that a1 or c8 takes.
const char PASS_AHEAD[] =
    "+OXXXXXX"
    "--------"
    "--------"
    "--------"
    "--------"
    "--------"
    "--------"
    "XO+-----";

const char PASS_AHEAD_AFTER_C8[] =
    "+OXXXXXX"
    "--------"
    "--------"
    "--------"
    "--------"
    "--------"
    "--------"
    "XXX-----";

const char WIPED_OUT_AFTER_A1[] =
    "XXXXXXXX"
    "--------"
    "--------"
    "--------"
    "--------"
    "--------"
    "--------"
    "XXX-----";

// B's only move a1 takes W's last disc; 58 squares stay empty.
const char WIPE_OUT_AHEAD[] =
    "+OX-----"
    "--------"
    "--------"
    "--------"
    "--------"
    "--------"
    "--------"
    "--------";

// B's only move a1 fills the last square: 8 black and 56 white discs.
const char FULL_AHEAD[] =
    "+OXXXXXX"
    "OOOOOOOO"
    "OOOOOOOO"
    "OOOOOOOO"
    "OOOOOOOO"
    "OOOOOOOO"
    "OOOOOOOO"
    "OOOOOOOO";

// B's only move a1 fills the last square and takes W's last disc.
const char FULL_OF_ONE_COLOUR_AHEAD[] =
    "+OXXXXXX"
    "XXXXXXXX"
    "XXXXXXXX"
    "XXXXXXXX"
    "XXXXXXXX"
    "XXXXXXXX"
    "XXXXXXXX"
    "XXXXXXXX";

// B's only move a1 leaves neither side a move: 3 black, 1 white, 60 squares empty.
const char STUCK_AHEAD[] =
    "+OX-----"
    "--------"
    "--------"
    "--------"
    "--------"
    "--------"
    "--------"
    "-------O";
// clang-format on
