/*
 * Turns a typed Othello position into board cells and a colour to move, or into a one-line reason
 * for refusing it. parse_position splits the text at white space and hands the first two pieces to
 * parse_squares_and_colour, which checks the squares before the colour, so the first fault met is
 * the one reported. The functions share no state: results go out through pointers, and problem is
 * written only on failure.
 */
#include "tools/position_text.h"

#include <cctype>
#include <cstdio>

namespace {

// Must differ from EMPTY, BLACK and WHITE, or a valid character would be refused.
constexpr int NOT_A_SQUARE = -1;
constexpr int CHARACTER_TEXT_SIZE = 16;  // "'c'" or "byte 0xHH"

bool is_white_space(char c) {
    // Where char is signed, a byte above 0x7F would be negative, which isspace does not accept;
    // hence the cast.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Lower-case x and o are not accepted.
int square_code(char c) {
    switch (c) {
        case 'X':
        case '*':
            return BLACK;
        case 'O':
            return WHITE;
        case '-':
        case '.':
            return EMPTY;
        default:
            return NOT_A_SQUARE;
    }
}

// Unprintable bytes are shown in hex so that they cannot disturb the problem line: a bell
// character reads as byte 0x07.
void describe_character(char c, char* out, size_t size) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (std::isprint(byte)) {
        std::snprintf(out, size, "'%c'", c);
    } else {
        std::snprintf(out, size, "byte 0x%02X", byte);
    }
}

// A board whose ring is EDGE and whose 64 squares are EMPTY.
void load_empty_board(Board b) {
    for (int i = 0; i < BOARD_CELLS; ++i) {
        b[i] = EDGE;
    }
    for (int row = FIRST_LINE; row <= LAST_LINE; ++row) {
        for (int column = FIRST_LINE; column <= LAST_LINE; ++column) {
            b[square_index(column, row)] = EMPTY;
        }
    }
}

// Fills b with the squares (EMPTY, BLACK, WHITE) inside the EDGE ring. b is written only
// when the whole text is valid.
bool parse_squares(TextSpan text, Board b, TextProblem* problem) {
    // The span is not terminated, so the length has to be settled before the loops below index it.
    if (text.length != static_cast<size_t>(POSITION_TEXT_LENGTH)) {
        std::snprintf(problem->text, sizeof problem->text,
                      "the position has %zu characters instead of %d", text.length,
                      POSITION_TEXT_LENGTH);
        return false;
    }
    // A first pass only checks, so that a bad character near the end cannot leave b half filled.
    for (int n = 0; n < POSITION_TEXT_LENGTH; ++n) {
        if (square_code(text.start[n]) == NOT_A_SQUARE) {
            char what[CHARACTER_TEXT_SIZE];
            describe_character(text.start[n], what, sizeof what);
            // The user sees numbers counted from 1: n = 19 is square 20, in row 3 (19 / 8 = 2,
            // plus 1) and column 4 (19 % 8 = 3, plus 1).
            std::snprintf(problem->text, sizeof problem->text,
                          "unknown character %s at square %d of the position (row %d, column "
                          "%d); squares are X, *, O, - or .",
                          what, n + 1, n / LAST_LINE + 1, n % LAST_LINE + 1);
            return false;
        }
    }
    load_empty_board(b);
    for (int n = 0; n < POSITION_TEXT_LENGTH; ++n) {
        int row = n / LAST_LINE + FIRST_LINE;
        int column = n % LAST_LINE + FIRST_LINE;
        b[square_index(column, row)] = static_cast<int8_t>(square_code(text.start[n]));
    }
    return true;
}

// Exactly one character is accepted, so XO is refused; on refusal colour keeps its old value.
bool parse_colour(TextSpan text, int* colour, TextProblem* problem) {
    if (text.length == 1 && (text.start[0] == 'X' || text.start[0] == '*')) {
        *colour = BLACK;
        return true;
    }
    if (text.length == 1 && text.start[0] == 'O') {
        *colour = WHITE;
        return true;
    }
    int shown = quoted_length(text);
    // The precision stops the read inside the unterminated span. A word of 25 characters is quoted
    // as its first 20 and three dots.
    std::snprintf(problem->text, sizeof problem->text,
                  "unknown colour '%.*s%s'; the colour to move is X, * or O", shown, text.start,
                  text.length > static_cast<size_t>(shown) ? "..." : "");
    return false;
}

}  // namespace

// The comparison comes before the cast, so a length too large for int is never converted.
int quoted_length(TextSpan text) {
    return text.length > QUOTE_LIMIT ? QUOTE_LIMIT : static_cast<int>(text.length);
}

// The spans point into text, so text must outlive them. Empty or blank text gives 0, and entries
// beyond the returned count are left unset.
int split_at_white_space(const char* text, TextSpan* spans, int max_spans) {
    int count = 0;
    const char* p = text;
    while (*p != '\0') {
        while (*p != '\0' && is_white_space(*p)) {
            ++p;
        }
        // Trailing white space ends here; without this check it would count as an empty piece.
        if (*p == '\0') {
            break;
        }
        const char* start = p;
        while (*p != '\0' && !is_white_space(*p)) {
            ++p;
        }
        if (count < max_spans) {
            spans[count] = TextSpan{start, static_cast<size_t>(p - start)};
        }
        // Pieces that found no room still count, which tells the caller that there was more.
        ++count;
    }
    return count;
}

// A missing or bad colour is found after b has been filled, so a caller that must keep its board
// on failure passes a scratch one, as parse_position does.
bool parse_squares_and_colour(TextSpan squares, const TextSpan* colour, Board b, int* colour_code,
                              TextProblem* problem) {
    if (!parse_squares(squares, b, problem)) {
        return false;
    }
    if (colour == nullptr) {
        std::snprintf(problem->text, sizeof problem->text,
                      "missing colour to move after the position (X, * or O)");
        return false;
    }
    return parse_colour(*colour, colour_code, problem);
}

// On failure b is unchanged, but colour may already be set if the fault is text after it.
bool parse_position(const char* text, Board b, int* colour, TextProblem* problem) {
    constexpr int PIECES = 3;  // squares, colour, and anything after them
    TextSpan pieces[PIECES];
    int count = split_at_white_space(text, pieces, PIECES);
    if (count == 0) {
        std::snprintf(problem->text, sizeof problem->text, "missing position");
        return false;
    }
    Board squares;
    // With one piece, pieces[1] was never filled in, so null stands for the missing colour.
    const TextSpan* colour_text = count > 1 ? &pieces[1] : nullptr;
    if (!parse_squares_and_colour(pieces[0], colour_text, squares, colour, problem)) {
        return false;
    }
    // Only the first extra piece is quoted, however many follow.
    if (count > 2) {
        std::snprintf(problem->text, sizeof problem->text,
                      "unexpected text '%.*s' after the colour", quoted_length(pieces[2]),
                      pieces[2].start);
        return false;
    }
    copy_board_cells(squares, b);
    return true;
}
