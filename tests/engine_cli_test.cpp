// sorakusu-engine: choose and perft on positions from the arguments and from standard
// input, and the refusal of bad input and of failed reads and writes with one line on
// standard error and exit code 2.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "sorakusu_version.h"
#include "tools/engine_cli.h"

namespace {

// Result of one in-process run. A code of -1 means the streams could not be opened and run_engine
// was not called; out stays empty when output went to the full device.
struct CliRun {
    int code;
    std::string out;
    std::string err;
};

// Reads from the start whatever the position the writer left, keeps NUL bytes, and closes f, so a
// caller must not use or close the stream afterwards.
std::string read_all(FILE* f) {
    std::string text;
    std::rewind(f);
    // An int, not a char, so that the byte 0xFF stays distinct from EOF.
    int c;
    while ((c = std::fgetc(f)) != EOF) {
        text.push_back(static_cast<char>(c));
    }
    std::fclose(f);
    return text;
}

// Where standard input and output lead: text and a file, or a stream that fails.
enum Streams { TEXT_STREAMS, INPUT_IS_A_FOLDER, OUTPUT_IS_FULL };

// Calls run_engine inside the test process on streams of its own. args holds no program name:
// {"choose"} is passed as a count of 1, and {} as a count of 0.
CliRun run_cli(const std::vector<const char*>& args, const std::string& input = "",
               Streams streams = TEXT_STREAMS) {
    // On Linux a folder opens for reading and only the read itself fails, with EISDIR, so the
    // failure reaches run_engine rather than the fopen here.
    FILE* in =
        streams == INPUT_IS_A_FOLDER ? std::fopen(testing::TempDir().c_str(), "r") : std::tmpfile();
    // Every write to /dev/full fails with ENOSPC. As stdio buffers short output, the failure may
    // surface only at a flush, which has to happen inside run_engine: the fclose below drops its
    // result.
    FILE* out = streams == OUTPUT_IS_FULL ? std::fopen("/dev/full", "w") : std::tmpfile();
    FILE* err = std::tmpfile();
    CliRun run = {-1, "", ""};
    // ASSERT macros need a function returning void, so this records the failure and returns the
    // code -1, which matches no expected exit code.
    if (in == nullptr || out == nullptr || err == nullptr) {
        ADD_FAILURE() << "cannot open the streams of the run";
        return run;
    }
    std::fwrite(input.data(), 1, input.size(), in);
    // Needed twice over: run_engine must read from the first byte, and a stream open for both
    // needs repositioning between a write and a read.
    std::rewind(in);
    run.code = run_engine(static_cast<int>(args.size()), args.data(), in, out, err);
    std::fclose(in);
    // This stream was opened for writing only and cannot be read back, so it is just closed and
    // run.out keeps its empty text.
    if (streams == OUTPUT_IS_FULL) {
        std::fclose(out);
    } else {
        run.out = read_all(out);
    }
    run.err = read_all(err);
    return run;
}

// Squares run row by row, eight to a row, and moves are written row first. The O at offset 27 is
// at row 27 / 8 + 1 = 4, column 27 % 8 + 1 = 4.
const std::string START = "---------------------------OX------XO---------------------------";
// The same position as START in the other spelling: '.' for an empty square and '*' for black.
const std::string START_STARS = "...........................O*......*O...........................";
// Black at (3,5), white at (4,5): black's only move (5,5) leaves white without a disc.
const std::string NO_REPLY = "--------------------X-------O-----------------------------------";
// Black at (3,5), white at (4,5) and (6,5): the only move (5,5) scores 3, then -4 for
// white's one reply (2,5) anchoring on (6,5) four steps down.
const std::string ONE_LINE = "--------------------X-------O---------------O-------------------";
// White at (1,1), black at (1,2). Black has no white disc to enclose; white can play (1,3), which
// takes the last black disc and ends the game.
const std::string BLACK_CANNOT_MOVE =
    "OX--------------------------------------------------------------";
// The bytes a line of standard input holds before its end.
constexpr size_t LINE_LIMIT = 1022;

// Black's four opening moves, each -15: 5 for the move itself, then -8, -6 and -6 for
// white's three replies.
const std::string START_CHOICE =
    "3 4 -15\n"
    "4 3 -15\n"
    "5 6 -15\n"
    "6 5 -15\n"
    "best 6 5\n"
    "\n";

// All four candidates tie at -15 and the expected best is 6 5, the last one, so this also pins
// down how ties are settled. The empty line closes the block of one position.
TEST(EngineChoose, PrintsEveryCandidateInScanOrderThenTheBest) {
    CliRun run = run_cli({"choose", START.c_str(), "X"});
    EXPECT_EQ(run.code, ENGINE_EXIT_OK);
    EXPECT_EQ(run.out, START_CHOICE);
    EXPECT_EQ(run.err, "");
}

TEST(EngineChoose, AcceptsEitherSpellingAndOneArgumentWithBoth) {
    EXPECT_EQ(run_cli({"choose", START_STARS.c_str(), "*"}).out, START_CHOICE);
    EXPECT_EQ(run_cli({"choose", (START + " X").c_str()}).out, START_CHOICE);
}

// ONE_LINE's -1 is 3 - 4, while NO_REPLY's 100 is the score of a move that leaves the opponent
// without discs. White's opening moves mirror black's, with the same scores and again the last of
// the ties as best.
TEST(EngineChoose, ScoresFromTheWorkedPositions) {
    EXPECT_EQ(run_cli({"choose", NO_REPLY.c_str(), "X"}).out, "5 5 100\nbest 5 5\n\n");
    EXPECT_EQ(run_cli({"choose", ONE_LINE.c_str(), "X"}).out, "5 5 -1\nbest 5 5\n\n");
    EXPECT_EQ(run_cli({"choose", START.c_str(), "O"}).out,
              "3 5 -15\n4 6 -15\n5 3 -15\n6 4 -15\nbest 6 4\n\n");
}

// Having no legal move is a valid answer, not bad input: the exit code stays ENGINE_EXIT_OK.
TEST(EngineChoose, SaysNoneWithoutALegalMove) {
    CliRun run = run_cli({"choose", BLACK_CANNOT_MOVE.c_str(), "X"});
    EXPECT_EQ(run.code, ENGINE_EXIT_OK);
    EXPECT_EQ(run.out, "none\n\n");
}

TEST(EngineChoose, TakesSeveralPositionsFromTheArguments) {
    CliRun run = run_cli({"choose", START.c_str(), "X", NO_REPLY.c_str(), "X"});
    EXPECT_EQ(run.code, ENGINE_EXIT_OK);
    EXPECT_EQ(run.out, START_CHOICE + "5 5 100\nbest 5 5\n\n");
}

// One input covers the tolerated forms: an empty line, a line of blanks, a tab before the colour,
// a "\r\n" ending and a last line without '\n'. Skipped lines print nothing, not even an empty
// block.
TEST(EngineChoose, ReadsOnePositionALineFromStandardInput) {
    CliRun run = run_cli({"choose"},
                         START + " X\n\n   \n" + NO_REPLY + "\tX\r\n" + BLACK_CANNOT_MOVE + " X");
    EXPECT_EQ(run.code, ENGINE_EXIT_OK);
    EXPECT_EQ(run.out, START_CHOICE + "5 5 100\nbest 5 5\n\n" + "none\n\n");
    EXPECT_EQ(run.err, "");
}

// A line holds up to 1022 bytes before its end, with or without a last '\n'.
TEST(EngineChoose, ReadsLinesUpToTheLimit) {
    // The position, a space and the colour take 66 bytes, so 1022 - 66 = 956 spaces fill the line
    // exactly to the limit.
    const std::string longest = START + " X" + std::string(LINE_LIMIT - START.size() - 2, ' ');
    ASSERT_EQ(longest.size(), static_cast<size_t>(LINE_LIMIT));
    // The first copy ends in '\n' and the second at the end of input; both must be accepted.
    CliRun run = run_cli({"choose"}, longest + "\n" + longest);
    EXPECT_EQ(run.code, ENGINE_EXIT_OK);
    EXPECT_EQ(run.out, START_CHOICE + START_CHOICE);
    EXPECT_EQ(run.err, "");
}

// Depth 0 counts the position itself, hence 1. The other totals are the known Othello counts of
// move sequences of that length.
TEST(EnginePerft, CountsFromTheStartPositionByDefault) {
    EXPECT_EQ(run_cli({"perft", "0"}).out, "1\n");
    EXPECT_EQ(run_cli({"perft", "4"}).out, "244\n");
    CliRun run = run_cli({"perft", "6"});
    EXPECT_EQ(run.code, ENGINE_EXIT_OK);
    EXPECT_EQ(run.out, "8200\n");
}

// By symmetry white's count from the start equals black's. In the blocked position a pass uses up
// one depth, and a game that ends early still counts as one line, so depths 5 and 11 both give 1.
TEST(EnginePerft, CountsFromAGivenPosition) {
    EXPECT_EQ(run_cli({"perft", "3", START.c_str(), "O"}).out, "56\n");
    // The pass, white's only move, and then a finished game.
    EXPECT_EQ(run_cli({"perft", "5", BLACK_CANNOT_MOVE.c_str(), "X"}).out, "1\n");
    // Position and colour may share one argument here too, as with choose.
    EXPECT_EQ(run_cli({"perft", "1", (NO_REPLY + " X").c_str()}).out, "1\n");
    // The deepest depth accepted, on a position where it is quick.
    EXPECT_EQ(run_cli({"perft", "11", BLACK_CANNOT_MOVE.c_str(), "X"}).out, "1\n");
}

// One refused run. args holds bare pointers, so the strings behind them must live as long as the
// table: literals or the constants of this file.
struct BadInput {
    const char* name;
    std::vector<const char*> args;
    std::string input;
    std::string printed_before;  // complete output for the lines before the bad one
    std::string problem;         // the whole line on standard error
    // The default lets rows that do not need a failing stream leave the field out.
    Streams streams = TEXT_STREAMS;
};

// GoogleTest finds this overload by argument type and prints the case's name; without it a failure
// would show the struct's raw bytes.
void PrintTo(const BadInput& c, std::ostream* os) {
    *os << c.name;
}

class EngineRefuses : public ::testing::TestWithParam<BadInput> {};

// Compares both streams whole, so a second message, a missing newline or output printed after the
// refusal fails the case.
TEST_P(EngineRefuses, WithOneLineOnStandardErrorAndExitCodeTwo) {
    const BadInput& c = GetParam();
    CliRun run = run_cli(c.args, c.input, c.streams);
    EXPECT_EQ(run.code, ENGINE_EXIT_BAD_INPUT);
    EXPECT_EQ(run.out, c.printed_before);
    EXPECT_EQ(run.err, "sorakusu-engine: " + c.problem + "\n");
}

const std::string SHORT = START.substr(1);
const std::string LONG = START + "-";
// Offset 10 is square 11: row 10 / 8 + 1 = 2, column 10 % 8 + 1 = 3, as the expected message says.
const std::string WITH_Z = START.substr(0, 10) + "Z" + START.substr(11);
// A full-width X (three bytes) as square 11: the position is 66 bytes but 64 characters.
const std::string WITH_FULL_WIDTH_X = START.substr(0, 10) + "\xEF\xBC\xB8" + START.substr(11);
// Built with a count because a "\0" literal would convert to an empty string. It is usable only
// through standard input, as an argument ends at its first NUL.
const std::string WITH_NUL = START.substr(0, 30) + std::string(1, '\0') + START.substr(31);
const std::string USAGE =
    "usage: sorakusu-engine choose [POSITION COLOUR] | perft DEPTH [POSITION COLOUR], DEPTH 0 to "
    "11 (10 takes about 5 s, 11 about 40 s)";
// The system's own wording is fetched at run time, so the expectation holds whatever text the C
// library uses.
const std::string CANNOT_WRITE =
    std::string("cannot write standard output: ") + std::strerror(ENOSPC);

// --version and --help answer on standard output, as command-line tools do.
TEST(EngineOptions, VersionAndHelpPrintOnStandardOutputAndExitZero) {
    const struct {
        const char* option;
        std::string out;
    } cases[] = {
        {"--version", std::string("sorakusu-engine ") + SORAKUSU_VERSION + "\n"},
        {"--help", USAGE + "\n"},
    };
    for (const auto& c : cases) {
        CliRun run = run_cli({c.option});
        EXPECT_EQ(run.code, ENGINE_EXIT_OK) << c.option;
        EXPECT_EQ(run.out, c.out) << c.option;
        EXPECT_EQ(run.err, "") << c.option;
    }
}

const BadInput BAD_INPUTS[] = {
    {"NoCommand", {}, "", "", "missing command; " + USAGE},
    {"UnknownCommand", {"play"}, "", "", "unknown command 'play'; " + USAGE},
    {"UnknownOption", {"--verbose"}, "", "", "unknown command '--verbose'; " + USAGE},
    {"ArgumentAfterVersion", {"--version", "x"}, "", "", "unexpected argument 'x' after --version"},
    {"PositionTooShort",
     {"choose", SHORT.c_str(), "X"},
     "",
     "",
     "the position has 63 characters instead of 64"},
    {"PositionTooLong",
     {"choose", LONG.c_str(), "X"},
     "",
     "",
     "the position has 65 characters instead of 64"},
    {"UnknownCharacter",
     {"choose", WITH_Z.c_str(), "X"},
     "",
     "",
     "unknown character 'Z' at square 11 of the position (row 2, column 3); squares are X, "
     "*, O, - or ."},
    {"MissingColour",
     {"choose", START.c_str()},
     "",
     "",
     "missing colour to move after the position (X, * or O)"},
    {"UnknownColour",
     {"choose", START.c_str(), "B"},
     "",
     "",
     "unknown colour 'B'; the colour to move is X, * or O"},
    {"LowerCaseColour",
     {"choose", START.c_str(), "x"},
     "",
     "",
     "unknown colour 'x'; the colour to move is X, * or O"},
    // The first position is valid, but nothing is printed once the second is refused.
    {"SecondArgumentPositionBad",
     {"choose", START.c_str(), "X", SHORT.c_str(), "X"},
     "",
     "",
     "the position has 63 characters instead of 64"},
    {"BadLineOnInput",
     {"choose"},
     START + " X\n\n" + START + " W\n" + START + " X\n",
     START_CHOICE,
     "line 3: unknown colour 'W'; the colour to move is X, * or O"},
    {"ShortLineOnInput",
     {"choose"},
     SHORT + " X\n",
     "",
     "line 1: the position has 63 characters instead of 64"},
    {"MissingColourOnInput",
     {"choose"},
     START + " X\n" + START + "\n",
     START_CHOICE,
     "line 2: missing colour to move after the position (X, * or O)"},
    {"TextAfterTheColour",
     {"choose"},
     START + " X X\n",
     "",
     "line 1: unexpected text 'X' after the colour"},
    {"LineTooLong",
     {"choose"},
     std::string(2000, '-') + " X\n",
     "",
     "line 1: the line is longer than 1022 bytes"},
    {"LineOneByteTooLong",
     {"choose"},
     START + " X" + std::string(LINE_LIMIT + 1 - START.size() - 2, ' ') + "\n",
     "",
     "line 1: the line is longer than 1022 bytes"},
    {"NulByteInALine",
     {"choose"},
     START + " X\n" + WITH_NUL + " X\n",
     START_CHOICE,
     "line 2: NUL byte at column 31"},
    {"NonAsciiCharacterInALine",
     {"choose"},
     WITH_FULL_WIDTH_X + " X\n",
     "",
     "line 1: non-ASCII character at column 11"},
    {"NonAsciiCharacterInAnArgument",
     {"choose", START.c_str(), "\xEF\xBC\xB8"},
     "",
     "",
     "argument 3: non-ASCII character at column 1"},
    {"InputIsAFolder",
     {"choose"},
     "",
     "",
     std::string("cannot read standard input: ") + std::strerror(EISDIR),
     INPUT_IS_A_FOLDER},
    {"PerftOutputFull", {"perft", "3"}, "", "", CANNOT_WRITE, OUTPUT_IS_FULL},
    {"ChooseArgumentsOutputFull",
     {"choose", START.c_str(), "X"},
     "",
     "",
     CANNOT_WRITE,
     OUTPUT_IS_FULL},
    // Reading stops at the first failed write: one line, not one for each position.
    {"ChooseInputOutputFull",
     {"choose"},
     START + " X\n" + START + " O\n" + START + " X\n",
     "",
     CANNOT_WRITE,
     OUTPUT_IS_FULL},
    {"DepthMissing", {"perft"}, "", "", "perft needs a depth from 0 to 11; " + USAGE},
    {"DepthNotANumber",
     {"perft", "three"},
     "",
     "",
     "the depth 'three' is not a number from 0 to 11"},
    {"DepthBeyondTheBound", {"perft", "12"}, "", "", "the depth '12' is not a number from 0 to 11"},
    {"DepthNegative", {"perft", "-1"}, "", "", "the depth '-1' is not a number from 0 to 11"},
    {"DepthWithTrailingText",
     {"perft", "3x"},
     "",
     "",
     "the depth '3x' is not a number from 0 to 11"},
    {"PerftPositionWithoutColour",
     {"perft", "2", START.c_str()},
     "",
     "",
     "missing colour to move after the position (X, * or O)"},
    {"PerftExtraArgument",
     {"perft", "2", START.c_str(), "X", "more"},
     "",
     "",
     "unexpected argument 'more' after the colour"},
};

INSTANTIATE_TEST_SUITE_P(Engine, EngineRefuses, ::testing::ValuesIn(BAD_INPUTS),
                         [](const ::testing::TestParamInfo<BadInput>& info) {
                             // Becomes part of the test's name, so each case name must be unique
                             // and made of letters, digits or underscores.
                             return std::string(info.param.name);
                         });

// The built program itself, found beside this test's build folder.
std::string engine_path() {
    char self[PATH_MAX];
    // readlink adds no terminating NUL, so the string below is built from the returned length.
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    // An empty path makes the caller's access check fail, which reports the problem there.
    if (length <= 0) {
        return "";
    }
    std::string path(self, static_cast<size_t>(length));
    // Drops the executable's name: a test at build/tests/engine_cli_test leads to
    // build/tests/../tools/sorakusu-engine.
    path = path.substr(0, path.rfind('/'));
    return path + "/../tools/sorakusu-engine";
}

// A file that cannot be opened reads as empty text. Otherwise read_all closes the stream.
std::string read_file(const std::string& path) {
    std::string text;
    FILE* f = std::fopen(path.c_str(), "r");
    if (f == nullptr) {
        return text;
    }
    return read_all(f);
}

// Returns void because ASSERT_NE can only be used in such a function.
void write_file(const std::string& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

// No signal has the number 0, so it can mark the cases that end by exiting.
constexpr int NO_SIGNAL = 0;

// What only the program as a whole shows: its exit status, and a standard output whose
// reader has gone, with SIGPIPE as the caller left it or ignored.
struct ProgramCase {
    const char* name;
    std::vector<const char*> args;
    std::string input;
    // When set, out is not compared, since nobody can read what was written.
    bool output_to_closed_pipe;
    bool sigpipe_ignored;
    int exit_code;  // when the program exits
    // Decides which ending is checked: with NO_SIGNAL exit_code counts, with anything else
    // exit_code is ignored.
    int signal;     // when a signal ends it instead
    std::string out;
    std::string err;
};

void PrintTo(const ProgramCase& c, std::ostream* os) {
    *os << c.name;
}

class EngineProgram : public ::testing::TestWithParam<ProgramCase> {};

// Runs the built program in a child process with its three standard streams redirected, waits for
// it to end, then compares its status and the files it wrote.
TEST_P(EngineProgram, ExitsAndPrintsAsAScriptExpects) {
    const ProgramCase& c = GetParam();
    std::string engine = engine_path();
    // Checked before the fork, so a program that was not built is named clearly instead of showing
    // up as a wrong exit code of the child.
    ASSERT_EQ(access(engine.c_str(), X_OK), 0) << engine << " is not built";
    // ctest runs the cases side by side: each has files of its own.
    std::string files = testing::TempDir() + "engine_" + c.name;
    std::string in_path = files + "_in.txt";
    std::string out_path = files + "_out.txt";
    std::string err_path = files + "_err.txt";
    write_file(in_path, c.input);

    // Unlike the list given to run_cli, this one starts with the program's path and ends with a
    // null pointer, as execv requires. The casts only satisfy its signature; execv does not change
    // the strings.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(engine.c_str()));
    for (const char* arg : c.args) {
        argv.push_back(const_cast<char*>(arg));
    }
    argv.push_back(nullptr);
    int pipe_ends[2] = {-1, -1};
    if (c.output_to_closed_pipe) {
        ASSERT_EQ(pipe(pipe_ends), 0);
        close(pipe_ends[0]);  // no reader from the start
    }
    pid_t child = fork();
    ASSERT_NE(child, -1);
    // The child must never return into GoogleTest. It leaves by execv or by _exit, which skips
    // exit handlers and does not flush buffers copied from the parent.
    if (child == 0) {
        int in = open(in_path.c_str(), O_RDONLY);
        int out = c.output_to_closed_pipe
                      ? pipe_ends[1]
                      : open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, S_IRUSR | S_IWUSR);
        int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, S_IRUSR | S_IWUSR);
        if (in < 0 || out < 0 || err < 0 || dup2(in, STDIN_FILENO) < 0 ||
            dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0) {
            // EXIT_FAILURE is 1 on Linux, so a failed set-up cannot pass for the exit code 2 of
            // bad input.
            _exit(EXIT_FAILURE);
        }
        // Both an ignored and a default SIGPIPE survive execv. Setting it either way keeps the
        // case independent of what the test runner passed down.
        std::signal(SIGPIPE, c.sigpipe_ignored ? SIG_IGN : SIG_DFL);
        execv(engine.c_str(), argv.data());
        // Reached only when execv fails, as it does not return on success.
        _exit(EXIT_FAILURE);
    }
    if (c.output_to_closed_pipe) {
        // The child has its own copy of the write end; closing this one keeps descriptors from
        // piling up when one process runs several cases.
        close(pipe_ends[1]);
    }
    int status = 0;
    // The files are read only after this wait, when the child has finished writing them.
    ASSERT_EQ(waitpid(child, &status, 0), child);

    if (c.signal == NO_SIGNAL) {
        // The exit status has a meaning only for a child that exited, so this check stops the test
        // before a killed child's status is decoded.
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
        EXPECT_EQ(WEXITSTATUS(status), c.exit_code);
    } else {
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        EXPECT_EQ(WTERMSIG(status), c.signal);
    }
    if (!c.output_to_closed_pipe) {
        EXPECT_EQ(read_file(out_path), c.out);
    }
    EXPECT_EQ(read_file(err_path), c.err);
}

// Several positions, so input is still waiting when the first write to the closed pipe fails.
const std::string THREE_LINES = START + " X\n" + START + " O\n" + START + " X\n";

// The two closed-pipe rows differ only in SIGPIPE: left at its default it kills the program
// silently, and ignored it turns the write into an EPIPE error, reported as one line. Names also
// go into file names, so they must differ between rows.
const ProgramCase PROGRAM_CASES[] = {
    {"GoodInput",
     {"choose"},
     START + " X\n",
     false,
     false,
     ENGINE_EXIT_OK,
     NO_SIGNAL,
     START_CHOICE,
     ""},
    {"BadInput",
     {"perft", "99"},
     "",
     false,
     false,
     ENGINE_EXIT_BAD_INPUT,
     NO_SIGNAL,
     "",
     "sorakusu-engine: the depth '99' is not a number from 0 to 11\n"},
    // The quiet end of command-line tools whose reader has gone.
    {"ClosedPipe", {"choose"}, THREE_LINES, true, false, 0, SIGPIPE, "", ""},
    {"ClosedPipeWithSigpipeIgnored",
     {"choose"},
     THREE_LINES,
     true,
     true,
     ENGINE_EXIT_BAD_INPUT,
     NO_SIGNAL,
     "",
     std::string("sorakusu-engine: cannot write standard output: ") + std::strerror(EPIPE) + "\n"},
};

INSTANTIATE_TEST_SUITE_P(Engine, EngineProgram, ::testing::ValuesIn(PROGRAM_CASES),
                         [](const ::testing::TestParamInfo<ProgramCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
