#include "tools/engine_cli.h"

#include <cerrno>
#include <cinttypes>
#include <cstring>

#include "cpu/computer_player.h"
#include "rules/perft.h"
#include "sorakusu_version.h"
#include "tools/position_text.h"

namespace {

const char PROGRAM_NAME[] = "sorakusu-engine";
// The times are those of the two deepest depths in a Release build.
static_assert(PERFT_MAX_DEPTH == 11, "the usage line names the deepest depth and its time");
const char USAGE[] =
    "usage: sorakusu-engine choose [POSITION COLOUR] | perft DEPTH [POSITION COLOUR], DEPTH 0 "
    "to 11 (10 takes about 5 s, 11 about 40 s)";
const char VERSION_OPTION[] = "--version";
const char HELP_OPTION[] = "--help";  // prints the usage line on standard output

constexpr int NO_LINE = 0;        // the input did not come from a numbered line
constexpr int NO_REASON = 0;      // errno of a failure that left none
constexpr int LINE_LIMIT = 1022;  // bytes of an input line before its end
constexpr int MAX_ARGUMENT_PIECES = 256;
constexpr int MAX_ARGUMENT_POSITIONS = MAX_ARGUMENT_PIECES / 2;
constexpr int DECIMAL_BASE = 10;
constexpr unsigned char FIRST_NON_ASCII = 0x80;

// What read_line found.
enum LineRead { LINE_READ, LINE_TOO_LONG, INPUT_ENDED, INPUT_FAILED };

// A byte no position holds and no problem line can quote as it is.
enum ForeignByte { NO_FOREIGN_BYTE, NUL_BYTE, NON_ASCII_BYTE };

struct Position {
    Board squares;
    int colour;
};

int refuse(FILE* err, int line_number, const char* problem) {
    if (line_number == NO_LINE) {
        std::fprintf(err, "%s: %s\n", PROGRAM_NAME, problem);
    } else {
        std::fprintf(err, "%s: line %d: %s\n", PROGRAM_NAME, line_number, problem);
    }
    return ENGINE_EXIT_BAD_INPUT;
}

// The usage line makes the whole line longer than a problem text holds.
int refuse_with_usage(FILE* err, const char* problem) {
    std::fprintf(err, "%s: %s; %s\n", PROGRAM_NAME, problem, USAGE);
    return ENGINE_EXIT_BAD_INPUT;
}

// A read or a write that failed, with the system's reason when it gave one.
int report_failure(FILE* err, const char* what, int error_code) {
    if (error_code == NO_REASON) {
        std::fprintf(err, "%s: %s\n", PROGRAM_NAME, what);
    } else {
        std::fprintf(err, "%s: %s: %s\n", PROGRAM_NAME, what, std::strerror(error_code));
    }
    return ENGINE_EXIT_BAD_INPUT;
}

// Sends what out holds; a write to out that failed, now or before, is reported.
int finish_output(FILE* out, FILE* err) {
    if (std::fflush(out) == 0 && std::ferror(out) == 0) {
        return ENGINE_EXIT_OK;
    }
    int error_code = errno;
    return report_failure(err, "cannot write standard output", error_code);
}

// The first NUL or non-ASCII byte of text[0, length), and its index in *at.
int find_foreign_byte(const char* text, size_t length, size_t* at) {
    for (size_t n = 0; n < length; ++n) {
        unsigned char byte = static_cast<unsigned char>(text[n]);
        if (byte == '\0' || byte >= FIRST_NON_ASCII) {
            *at = n;
            return byte == '\0' ? NUL_BYTE : NON_ASCII_BYTE;
        }
    }
    return NO_FOREIGN_BYTE;
}

// A problem line names the first foreign byte with its column: every byte before it is ASCII,
// so the column counts characters and bytes alike.
const char* foreign_byte_name(int kind) {
    return kind == NUL_BYTE ? "NUL byte" : "non-ASCII character";
}

// Arguments hold no NUL byte, but may hold non-ASCII characters.
bool arguments_are_ascii(int count, const char* const* args, TextProblem* problem) {
    for (int a = 0; a < count; ++a) {
        size_t at = 0;
        int kind = find_foreign_byte(args[a], std::strlen(args[a]), &at);
        if (kind != NO_FOREIGN_BYTE) {
            std::snprintf(problem->text, sizeof problem->text, "argument %d: %s at column %zu",
                          a + 1, foreign_byte_name(kind), at + 1);
            return false;
        }
    }
    return true;
}

// Reads the next line of in without its '\n' into line[0, *length), then a terminating zero.
// A line of more than LINE_LIMIT bytes is read up to the limit.
int read_line(FILE* in, char line[LINE_LIMIT + 1], size_t* length) {
    *length = 0;
    for (;;) {
        int c = std::getc(in);
        if (c == EOF && std::ferror(in) != 0) {
            return INPUT_FAILED;
        }
        if (c == EOF || c == '\n') {
            line[*length] = '\0';
            return c == EOF && *length == 0 ? INPUT_ENDED : LINE_READ;
        }
        if (*length == static_cast<size_t>(LINE_LIMIT)) {
            line[*length] = '\0';
            return LINE_TOO_LONG;
        }
        line[(*length)++] = static_cast<char>(c);
    }
}

// The scan order of the selection pass, every candidate's final score and the move chosen.
void print_choice(FILE* out, const Position& position) {
    copy_board_cells(position.squares, board);
    mark_legal_moves(board, position.colour);
    computer_play(position.colour);
    for (int n = 0; n < last_move_report.count; ++n) {
        const CandidateScore& candidate = last_move_report.candidates[n];
        std::fprintf(out, "%d %d %d\n", candidate.column, candidate.row, candidate.score);
    }
    if (last_move_report.count == 0) {
        std::fprintf(out, "none\n");
    } else {
        std::fprintf(out, "best %d %d\n", last_move_report.best.column, last_move_report.best.row);
    }
    std::fprintf(out, "\n");
}

// The arguments split at white space, so a position and its colour may come as one
// argument or as two. False when there are too many pieces to hold.
bool collect_pieces(int count, const char* const* args, TextSpan* pieces, int* piece_count) {
    *piece_count = 0;
    for (int a = 0; a < count; ++a) {
        int room = MAX_ARGUMENT_PIECES - *piece_count;
        int found = split_at_white_space(args[a], pieces + *piece_count, room);
        if (found > room) {
            return false;
        }
        *piece_count += found;
    }
    return true;
}

bool parse_pair(TextSpan squares, const TextSpan* colour, Position* position,
                TextProblem* problem) {
    return parse_squares_and_colour(squares, colour, position->squares, &position->colour, problem);
}

int choose_from_arguments(const TextSpan* pieces, int piece_count, FILE* out, FILE* err) {
    // Every position is checked before the first is printed.
    static Position positions[MAX_ARGUMENT_POSITIONS];
    int position_count = 0;
    for (int p = 0; p < piece_count; p += 2) {
        const TextSpan* colour = p + 1 < piece_count ? &pieces[p + 1] : nullptr;
        TextProblem problem;
        if (!parse_pair(pieces[p], colour, &positions[position_count], &problem)) {
            return refuse(err, NO_LINE, problem.text);
        }
        ++position_count;
    }
    for (int n = 0; n < position_count; ++n) {
        print_choice(out, positions[n]);
    }
    return finish_output(out, err);
}

bool is_blank(const char* text) {
    TextSpan unused;
    return split_at_white_space(text, &unused, 1) == 0;
}

// Each line's choice is sent before the next line is read, so a failed write stops the
// reading at once.
int choose_from_input(FILE* in, FILE* out, FILE* err) {
    char line[LINE_LIMIT + 1];
    int line_number = 0;
    for (;;) {
        size_t length = 0;
        int read = read_line(in, line, &length);
        if (read == INPUT_ENDED) {
            return ENGINE_EXIT_OK;
        }
        if (read == INPUT_FAILED) {
            int error_code = errno;
            return report_failure(err, "cannot read standard input", error_code);
        }
        ++line_number;
        TextProblem problem;
        size_t at = 0;
        int foreign = find_foreign_byte(line, length, &at);
        if (foreign != NO_FOREIGN_BYTE) {
            std::snprintf(problem.text, sizeof problem.text, "%s at column %zu",
                          foreign_byte_name(foreign), at + 1);
            return refuse(err, line_number, problem.text);
        }
        if (read == LINE_TOO_LONG) {
            std::snprintf(problem.text, sizeof problem.text, "the line is longer than %d bytes",
                          LINE_LIMIT);
            return refuse(err, line_number, problem.text);
        }
        if (is_blank(line)) {
            continue;
        }
        Position position;
        if (!parse_position(line, position.squares, &position.colour, &problem)) {
            return refuse(err, line_number, problem.text);
        }
        print_choice(out, position);
        int code = finish_output(out, err);
        if (code != ENGINE_EXIT_OK) {
            return code;
        }
    }
}

bool parse_depth(TextSpan text, int* depth) {
    if (text.length == 0) {
        return false;
    }
    int value = 0;
    for (size_t n = 0; n < text.length; ++n) {
        char c = text.start[n];
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * DECIMAL_BASE + (c - '0');
        if (value > PERFT_MAX_DEPTH) {
            return false;
        }
    }
    *depth = value;
    return true;
}

int run_perft(const TextSpan* pieces, int piece_count, FILE* out, FILE* err) {
    TextProblem problem;
    if (piece_count == 0) {
        std::snprintf(problem.text, sizeof problem.text, "perft needs a depth from 0 to %d",
                      PERFT_MAX_DEPTH);
        return refuse_with_usage(err, problem.text);
    }
    int depth = 0;
    if (!parse_depth(pieces[0], &depth)) {
        std::snprintf(problem.text, sizeof problem.text,
                      "the depth '%.*s' is not a number from 0 to %d", quoted_length(pieces[0]),
                      pieces[0].start, PERFT_MAX_DEPTH);
        return refuse(err, NO_LINE, problem.text);
    }
    Position position;
    set_start_position(position.squares);
    position.colour = BLACK;
    if (piece_count > 1) {
        const TextSpan* colour = piece_count > 2 ? &pieces[2] : nullptr;
        if (!parse_pair(pieces[1], colour, &position, &problem)) {
            return refuse(err, NO_LINE, problem.text);
        }
        if (piece_count > 3) {
            std::snprintf(problem.text, sizeof problem.text,
                          "unexpected argument '%.*s' after the colour", quoted_length(pieces[3]),
                          pieces[3].start);
            return refuse(err, NO_LINE, problem.text);
        }
    }
    std::fprintf(out, "%" PRIu64 "\n", perft(position.squares, position.colour, depth));
    return finish_output(out, err);
}

}  // namespace

int run_engine(int count, const char* const* args, FILE* in, FILE* out, FILE* err) {
    if (count == 0) {
        return refuse_with_usage(err, "missing command");
    }
    TextProblem problem;
    if (!arguments_are_ascii(count, args, &problem)) {
        return refuse(err, NO_LINE, problem.text);
    }
    static TextSpan pieces[MAX_ARGUMENT_PIECES];
    int piece_count = 0;
    if (!collect_pieces(count - 1, args + 1, pieces, &piece_count)) {
        std::snprintf(problem.text, sizeof problem.text,
                      "too many arguments (at most %d positions)", MAX_ARGUMENT_POSITIONS);
        return refuse(err, NO_LINE, problem.text);
    }
    if (std::strcmp(args[0], VERSION_OPTION) == 0 || std::strcmp(args[0], HELP_OPTION) == 0) {
        if (count > 1) {
            TextSpan extra = {args[1], std::strlen(args[1])};
            std::snprintf(problem.text, sizeof problem.text, "unexpected argument '%.*s' after %s",
                          quoted_length(extra), extra.start, args[0]);
            return refuse(err, NO_LINE, problem.text);
        }
        if (std::strcmp(args[0], VERSION_OPTION) == 0) {
            std::fprintf(out, "%s %s\n", PROGRAM_NAME, SORAKUSU_VERSION);
        } else {
            std::fprintf(out, "%s\n", USAGE);
        }
        return finish_output(out, err);
    }
    if (std::strcmp(args[0], "choose") == 0) {
        if (piece_count == 0) {
            return choose_from_input(in, out, err);
        }
        return choose_from_arguments(pieces, piece_count, out, err);
    }
    if (std::strcmp(args[0], "perft") == 0) {
        return run_perft(pieces, piece_count, out, err);
    }
    TextSpan command = {args[0], std::strlen(args[0])};
    std::snprintf(problem.text, sizeof problem.text, "unknown command '%.*s'",
                  quoted_length(command), command.start);
    return refuse_with_usage(err, problem.text);
}
