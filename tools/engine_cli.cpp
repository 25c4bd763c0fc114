#include "tools/engine_cli.h"

#include <cinttypes>
#include <cstring>

#include "cpu/computer_player.h"
#include "tools/perft.h"
#include "tools/position_text.h"

namespace {

const char PROGRAM_NAME[] = "sorakusu-engine";
// The times are those of the two deepest depths in a Release build.
static_assert(PERFT_MAX_DEPTH == 11, "the usage line names the deepest depth and its time");
const char USAGE[] =
    "usage: sorakusu-engine choose [POSITION COLOUR] | perft DEPTH [POSITION COLOUR], DEPTH 0 "
    "to 11 (10 takes about 5 s, 11 about 40 s)";

constexpr int NO_LINE = 0;  // the input did not come from a numbered line
constexpr int LINE_BUFFER_SIZE = 1024;
constexpr int MAX_ARGUMENT_PIECES = 256;
constexpr int MAX_ARGUMENT_POSITIONS = MAX_ARGUMENT_PIECES / 2;
constexpr int DECIMAL_BASE = 10;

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

// The scan order of the selection pass, every candidate's final score and the move chosen.
void print_choice(FILE* out, const Position& position) {
    for (int i = 0; i < BOARD_CELLS; ++i) {
        board[i] = position.squares[i];
    }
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
    return ENGINE_EXIT_OK;
}

bool is_blank(const char* text) {
    TextSpan unused;
    return split_at_white_space(text, &unused, 1) == 0;
}

int choose_from_input(FILE* in, FILE* out, FILE* err) {
    char line[LINE_BUFFER_SIZE];
    int line_number = 0;
    while (std::fgets(line, sizeof line, in) != nullptr) {
        ++line_number;
        size_t length = std::strlen(line);
        bool complete = length > 0 && line[length - 1] == '\n';
        if (!complete && !std::feof(in)) {
            char problem[PROBLEM_TEXT_SIZE];
            std::snprintf(problem, sizeof problem, "the line is longer than %d characters",
                          LINE_BUFFER_SIZE - 2);
            return refuse(err, line_number, problem);
        }
        if (is_blank(line)) {
            continue;
        }
        Position position;
        TextProblem problem;
        if (!parse_position(line, position.squares, &position.colour, &problem)) {
            return refuse(err, line_number, problem.text);
        }
        print_choice(out, position);
        std::fflush(out);
    }
    return ENGINE_EXIT_OK;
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
    char problem[PROBLEM_TEXT_SIZE];
    if (piece_count == 0) {
        std::snprintf(problem, sizeof problem, "perft needs a depth from 0 to %d", PERFT_MAX_DEPTH);
        return refuse_with_usage(err, problem);
    }
    int depth = 0;
    if (!parse_depth(pieces[0], &depth)) {
        std::snprintf(problem, sizeof problem, "the depth '%.*s' is not a number from 0 to %d",
                      quoted_length(pieces[0]), pieces[0].start, PERFT_MAX_DEPTH);
        return refuse(err, NO_LINE, problem);
    }
    Position position;
    load_start_position(position.squares);
    position.colour = BLACK;
    if (piece_count > 1) {
        const TextSpan* colour = piece_count > 2 ? &pieces[2] : nullptr;
        TextProblem position_problem;
        if (!parse_pair(pieces[1], colour, &position, &position_problem)) {
            return refuse(err, NO_LINE, position_problem.text);
        }
        if (piece_count > 3) {
            std::snprintf(problem, sizeof problem, "unexpected argument '%.*s' after the colour",
                          quoted_length(pieces[3]), pieces[3].start);
            return refuse(err, NO_LINE, problem);
        }
    }
    std::fprintf(out, "%" PRIu64 "\n", perft(position.squares, position.colour, depth));
    return ENGINE_EXIT_OK;
}

}  // namespace

int run_engine(int count, const char* const* args, FILE* in, FILE* out, FILE* err) {
    if (count == 0) {
        return refuse_with_usage(err, "missing command");
    }
    char problem[PROBLEM_TEXT_SIZE];
    static TextSpan pieces[MAX_ARGUMENT_PIECES];
    int piece_count = 0;
    if (!collect_pieces(count - 1, args + 1, pieces, &piece_count)) {
        std::snprintf(problem, sizeof problem, "too many arguments (at most %d positions)",
                      MAX_ARGUMENT_POSITIONS);
        return refuse(err, NO_LINE, problem);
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
    std::snprintf(problem, sizeof problem, "unknown command '%.*s'", quoted_length(command),
                  command.start);
    return refuse_with_usage(err, problem);
}
