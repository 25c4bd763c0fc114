/*
 * Translates between three ways of writing a position: the cells of a Board, a string of 64
 * characters and square names such as "d3". Strings are read and written through one mapping from
 * character position to cell index, so both directions agree on the order of squares. The
 * comparisons look at whole boards, ring included, and return assertion results whose text is
 * built only when they fail. Malformed diagrams and names are reported as non-fatal test failures,
 * after which the functions still return.
 */
#include "tests/support/board_diagram.h"

#include <cstring>

// clang-format off
const char EMPTY_DIAGRAM[] =
    "--------"
    "--------"
    "--------"
    "--------"
    "--------"
    "--------"
    "--------"
    "--------";

// Row 4 holds white on d4 and black on e4, row 5 the reverse.
const char START_DIAGRAM[] =
    "--------"
    "--------"
    "--------"
    "---OX---"
    "---XO---"
    "--------"
    "--------"
    "--------";

// Black may play d3, c4, f5 and e6; d3, for example, encloses the white disc on d4 against the
// black one on d5.
const char START_BLACK_MARKS[] =
    "--------"
    "--------"
    "---+----"
    "--+OX---"
    "---XO+--"
    "----+---"
    "--------"
    "--------";

// White's marks are e3, f4, c5 and d6; e3 encloses the black disc on e4 against e5.
const char START_WHITE_MARKS[] =
    "--------"
    "--------"
    "----+---"
    "---OX+--"
    "--+XO---"
    "---+----"
    "--------"
    "--------";
// clang-format on

namespace {

// Must differ from the codes of all four diagram characters, or set_diagram would reject a valid
// square.
constexpr int NOT_A_CELL = -1;
constexpr char FIRST_COLUMN_LETTER = 'a';
constexpr char FIRST_ROW_DIGIT = '1';

int cell_code(char c) {
    switch (c) {
        case DIAGRAM_BLACK:
            return BLACK;
        case DIAGRAM_WHITE:
            return WHITE;
        case DIAGRAM_EMPTY:
            return EMPTY;
        case DIAGRAM_MARK:
            return MARK;
        default:
            return NOT_A_CELL;
    }
}

// Not a full inverse of cell_code: any other cell code becomes '?', which set_diagram refuses to
// read back.
char diagram_char(int cell) {
    switch (cell) {
        case BLACK:
            return DIAGRAM_BLACK;
        case WHITE:
            return DIAGRAM_WHITE;
        case EMPTY:
            return DIAGRAM_EMPTY;
        case MARK:
            return DIAGRAM_MARK;
        default:
            return DIAGRAM_OTHER;
    }
}

// The index of the n-th square of a diagram, n from 0.
int diagram_square(int n) {
    // For n = 19 this gives column 19 % 8 + 1 = 4 and row 19 / 8 + 1 = 3, which is d3, index 34.
    return square_index(n % LAST_LINE + FIRST_LINE, n / LAST_LINE + FIRST_LINE);
}

// Both boards' squares side by side, one row a line, and every cell that differs.
std::string show_difference(const Board actual, const Board expected) {
    const std::string a = diagram_of(actual);
    const std::string e = diagram_of(expected);
    std::string text = "\n  actual     expected\n";
    for (int row = 0; row < LAST_LINE; ++row) {
        text += "  " + a.substr(row * LAST_LINE, LAST_LINE) + "   " +
                e.substr(row * LAST_LINE, LAST_LINE) + "\n";
    }
    // Lists the numeric codes as well, because the diagrams above leave out the ring and show
    // every unusual code as the same '?'.
    for (int i = 0; i < BOARD_CELLS; ++i) {
        if (actual[i] != expected[i]) {
            const std::string where =
                is_playable_square(i) ? "square " + square_name(i) : "ring cell";
            text += "  " + where + " (" + std::to_string(i) + ") holds " +
                    std::to_string(actual[i]) + " instead of " + std::to_string(expected[i]) + "\n";
        }
    }
    return text;
}

}  // namespace

void set_diagram(Board b, const char* diagram) {
    // Written here cell by cell, not with the rules' own board operations, so that a fault in
    // those cannot show up in the expected boards as well.
    for (int i = 0; i < BOARD_CELLS; ++i) {
        // Everything becomes EDGE first and the 64 squares are then opened, so what remains is the
        // ring.
        b[i] = EDGE;
    }
    for (int n = 0; n < PLAYABLE_SQUARES; ++n) {
        b[diagram_square(n)] = EMPTY;
    }
    const size_t length = std::strlen(diagram);
    if (length != static_cast<size_t>(PLAYABLE_SQUARES)) {
        ADD_FAILURE() << "a diagram has " << length << " characters instead of "
                      << PLAYABLE_SQUARES;
        return;
    }
    // The whole diagram is checked before any of it is written; a bad last character therefore
    // leaves an empty board, not a half-filled one.
    for (int n = 0; n < PLAYABLE_SQUARES; ++n) {
        if (cell_code(diagram[n]) == NOT_A_CELL) {
            ADD_FAILURE() << "a diagram holds '" << diagram[n] << "' at square "
                          << square_name(diagram_square(n)) << "; squares are X, O, - or +";
            return;
        }
    }
    for (int n = 0; n < PLAYABLE_SQUARES; ++n) {
        b[diagram_square(n)] = static_cast<int8_t>(cell_code(diagram[n]));
    }
}

std::string diagram_of(const Board b) {
    std::string text;
    for (int n = 0; n < PLAYABLE_SQUARES; ++n) {
        text += diagram_char(b[diagram_square(n)]);
    }
    return text;
}

void swap_colours(Board b) {
    for (int i = 0; i < BOARD_CELLS; ++i) {
        // Ring cells, empty squares and marks keep their codes; only discs have an opponent.
        if (b[i] == BLACK || b[i] == WHITE) {
            b[i] = static_cast<int8_t>(opponent_of(b[i]));
        }
    }
}

::testing::AssertionResult boards_equal(const Board actual, const Board expected) {
    // The size is taken from the type, since the parameters are pointers here and sizeof(actual)
    // would cover only a pointer.
    if (std::memcmp(actual, expected, sizeof(Board)) == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << show_difference(actual, expected);
}

::testing::AssertionResult holds_diagram(const Board b, const char* diagram) {
    Board expected;
    set_diagram(expected, diagram);
    return boards_equal(b, expected);
}

::testing::AssertionResult ring_intact(const Board b) {
    for (int i = 0; i < BOARD_CELLS; ++i) {
        if (!is_playable_square(i) && b[i] != EDGE) {
            return ::testing::AssertionFailure()
                   << "ring cell " << i << " holds " << static_cast<int>(b[i]);
        }
    }
    return ::testing::AssertionSuccess();
}

int square_named(const char* name) {
    // The length is tested first, so the later conditions read only characters that exist. Letters
    // must be lower case: "D3" is refused.
    const bool well_formed = std::strlen(name) == static_cast<size_t>(SQUARE_NAME_LENGTH) &&
                             name[0] >= FIRST_COLUMN_LETTER &&
                             name[0] < FIRST_COLUMN_LETTER + LAST_LINE &&
                             name[1] >= FIRST_ROW_DIGIT && name[1] < FIRST_ROW_DIGIT + LAST_LINE;
    if (!well_formed) {
        ADD_FAILURE() << "'" << name << "' is no square name; squares are a1 to h8";
        return 0;
    }
    return square_index(name[0] - FIRST_COLUMN_LETTER + FIRST_LINE,
                        name[1] - FIRST_ROW_DIGIT + FIRST_LINE);
}

void write_square_name(int index, char* name) {
    // The index must be a playable square. Index 34 has column 4 and row 3, giving 'd' and '3'.
    name[0] = static_cast<char>(FIRST_COLUMN_LETTER + column_of(index) - FIRST_LINE);
    name[1] = static_cast<char>(FIRST_ROW_DIGIT + row_of(index) - FIRST_LINE);
}

std::string square_name(int index) {
    // The zero-filled extra character supplies the terminator that write_square_name leaves out.
    char name[SQUARE_NAME_LENGTH + 1] = {};
    write_square_name(index, name);
    return name;
}

std::vector<int> squares_named(const char* names) {
    std::vector<int> squares;
    const char* p = names;
    while (*p != '\0') {
        if (*p == ' ') {
            ++p;
            continue;
        }
        // A single character left at the end is padded with a blank, so square_named reports it as
        // malformed instead of it being dropped.
        const char name[SQUARE_NAME_LENGTH + 1] = {p[0], p[1] == '\0' ? ' ' : p[1], '\0'};
        squares.push_back(square_named(name));
        // After such a leftover only one step is taken, to land on the terminator and not beyond
        // it.
        p += p[1] == '\0' ? 1 : SQUARE_NAME_LENGTH;
    }
    return squares;
}

void place_discs(Board b, int colour, const char* names) {
    for (int i : squares_named(names)) {
        b[i] = static_cast<int8_t>(colour);
    }
}

// Entries of squares past the returned count are not written, so callers must stay below it.
int marked_squares(const Board b, int squares[PLAYABLE_SQUARES]) {
    int count = 0;
    for (int i = 0; i < BOARD_CELLS; ++i) {
        if (is_playable_square(i) && b[i] == MARK) {
            squares[count++] = i;
        }
    }
    return count;
}

std::vector<int> marked_squares(const Board b) {
    int squares[PLAYABLE_SQUARES];
    const int count = marked_squares(b, squares);
    return std::vector<int>(squares, squares + count);
}
