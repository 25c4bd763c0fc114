// Thousands of games driven through match control's entry points by random events: clicks
// anywhere (on every kind of square, on grid lines, off the board), the passing of time
// (timer ticks), new games with random dialog choices or Cancel, and message boxes and the
// settings dialog held open so that ticks arrive nested inside them. After every event, and
// inside every open box, the game's invariants are checked. A failure names the seed and lists
// the events that lead to it.
//
// The seeds are fixed: 1500 seeds from 1, two finished games each. For a longer run from other
// seeds, set SORAKUSU_RANDOM_GAMES_FIRST_SEED (0 to 4294967295) and SORAKUSU_RANDOM_GAMES_COUNT
// (the number of seeds, 1 or more); a value that is not such a number fails the test.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "match/main_window.h"
#include "match/new_game.h"
#include "match/turn_controller.h"
#include "rules/board.h"
#include "tests/support/board_diagram.h"
#include "tests/support/match_support.h"
#include "tests/support/platform_double.h"
#include "view/board_geometry.h"

namespace {

constexpr char FIRST_SEED_VARIABLE[] = "SORAKUSU_RANDOM_GAMES_FIRST_SEED";
constexpr char SEED_COUNT_VARIABLE[] = "SORAKUSU_RANDOM_GAMES_COUNT";
constexpr uint32_t DEFAULT_FIRST_SEED = 1;
constexpr uint32_t DEFAULT_SEED_COUNT = 1500;
constexpr uint64_t LAST_SEED = UINT32_MAX;
constexpr int GAMES_PER_SEED = 2;  // games that end with a result before the next seed
constexpr int MAX_EVENTS_PER_SEED = 2000;

constexpr unsigned CLIENT_WIDTH = 540;
constexpr unsigned CLIENT_HEIGHT = 570;
constexpr unsigned COORDINATE_LIMIT = 0xFFFF;  // x and y arrive as unsigned 16-bit values

const std::string WHITE_PERFECT = WHITE_PERFECT_WIN_TEXT;
const std::string BLACK_PERFECT = BLACK_PERFECT_WIN_TEXT;
const std::string BLACK_PASSES = BLACK_PASSES_TEXT;
const std::string WHITE_PASSES = WHITE_PASSES_TEXT;

// What the checker knows of the match from the double's record alone.
struct Checker {
    int scanned = 0;            // events of the double already looked at
    bool game_running = false;  // from a confirmed dialog to the result message
    int results_this_game = 0;
    int last_disc_total = 0;
    int games_finished = 0;
    std::string failure;  // the first broken invariant, empty while all hold
};

Checker checker;

void fail(const std::string& what) {
    if (checker.failure.empty()) {
        checker.failure = what;
    }
}

// Follows the double's record: games starting and ending, messages, the disc total.
void scan_events() {
    if (double_events_dropped() != 0) {
        fail("the double's record overflowed");
    }
    for (; checker.scanned < double_event_count(); ++checker.scanned) {
        const ServiceEvent& event = double_event(checker.scanned);
        const int total = event.black + event.white;
        // OK is recorded before its new game is set up, which may hold fewer discs.
        if (event.kind == EVENT_DIALOG_OK) {
            checker.game_running = true;
            checker.results_this_game = 0;
            checker.last_disc_total = 0;
            continue;
        }
        if (checker.game_running) {
            if (total < checker.last_disc_total) {
                fail("the disc total fell from " + std::to_string(checker.last_disc_total) +
                     " to " + std::to_string(total) + " during a game");
            }
            checker.last_disc_total = total;
        }
        if (event.kind != EVENT_MESSAGE_OPEN) {
            continue;
        }
        const std::string text = event.text;
        const bool perfect = text == WHITE_PERFECT || text == BLACK_PERFECT;
        const bool count = text == count_text(event.black, event.white);
        if (perfect || count) {
            if (!checker.game_running) {
                fail("a result message while no game runs: " + text);
            }
            ++checker.results_this_game;
            ++checker.games_finished;
            checker.game_running = false;
            if (event.turn != NO_GAME) {
                fail("turn is not 0 when the result message opens");
            }
            if ((text == WHITE_PERFECT && event.black != 0) ||
                (text == BLACK_PERFECT && event.white != 0)) {
                fail("a perfect win with discs of the loser left: " + text);
            }
        } else if (text == BLACK_PASSES || text == WHITE_PASSES) {
            if (!checker.game_running) {
                fail("a pass notice while no game runs");
            }
            const int passing = text == BLACK_PASSES ? BLACK : WHITE;
            if (event.turn != opponent_of(passing)) {
                fail("a pass notice of the side that is to move: " + text);
            }
        } else {
            fail("an unknown message: " + text);
        }
    }
}

// The state of the match, true whenever no computer move is under way.
void check_state() {
    scan_events();
    for (int i = 0; i < BOARD_CELLS; ++i) {
        const int cell = board[i];
        if (!is_playable_square(i)) {
            if (cell != EDGE) {
                fail("ring cell " + std::to_string(i) + " holds " + std::to_string(cell));
            }
        } else if (cell != EMPTY && cell != MARK && cell != BLACK && cell != WHITE) {
            fail("square " + std::to_string(i) + " holds " + std::to_string(cell));
        }
    }
    Board expected;
    copy_board_cells(board, expected);
    mark_legal_moves(expected, turn);  // with turn 0: no marks at all
    if (std::memcmp(expected, board, sizeof(Board)) != 0) {
        fail("the marks are not the legal moves of turn " + std::to_string(turn));
    }
    if ((turn == NO_GAME) == checker.game_running) {
        fail(checker.game_running ? "turn is 0 while a game runs"
                                  : "turn is " + std::to_string(turn) + " while no game runs");
    }
    if (checker.game_running) {
        if (turn != BLACK && turn != WHITE) {
            fail("turn is not a colour during a game");
        }
        if (!has_marks(board)) {
            fail("the side to move has no legal move");
        }
    }
    if (checker.results_this_game > 1) {
        fail("more than one result message in a game");
    }
}

// Between events, with no box open: besides the state, the computer's move must be coming.
void check_idle() {
    check_state();
    if (double_modal_depth() != 0) {
        fail("a box is still open between events");
    }
    if (checker.game_running && turn == computer_colour && !double_timer_running()) {
        fail("the computer is to move but its timer is not running");
    }
}

// While a box is open the board shows the position it speaks of.
void check_in_box(const char* text) {
    check_state();
    // Every nested tick plays a disc, so boxes nest at most once per square. Deeper nesting
    // means ticks without end: let the boxes close at once, so that the failure is reported
    // instead of the stack running out.
    if (double_modal_depth() > PLAYABLE_SQUARES) {
        fail("message boxes nest without end");
        double_set_message_box_open_ms(0);
    }
    const DiscCount discs = count_discs(board);
    if (text == count_text(discs.black, discs.white) &&
        discs.black + discs.white != PLAYABLE_SQUARES) {
        // Not full: only right when neither side can move.
        Board copy;
        copy_board_cells(board, copy);
        mark_legal_moves(copy, BLACK);
        const bool black_can_move = has_marks(copy);
        mark_legal_moves(copy, WHITE);
        if (black_can_move || has_marks(copy)) {
            fail("the final count although a side can still move");
        }
    }
}
void check_in_dialog() {
    check_state();
}

// One random event as it was made, kept so that a failure can list the events before it.
enum EventKind { CLICK, WAIT, NEW_GAME_OK, NEW_GAME_CANCEL };

struct Event {
    int kind;
    unsigned x;  // CLICK
    unsigned y;
    long wait_ms;             // WAIT
    SettingsButtons buttons;  // NEW_GAME_OK
    long box_ms;              // how long every message box stays open meanwhile
    long dialog_ms;           // how long the settings dialog stays open
};

std::string describe_random_event(const Event& e) {
    std::string text;
    switch (e.kind) {
        case CLICK:
            text = "click " + std::to_string(e.x) + "," + std::to_string(e.y);
            break;
        case WAIT:
            text = "wait " + std::to_string(e.wait_ms) + " ms";
            break;
        case NEW_GAME_CANCEL:
            text = "new game, Cancel";
            break;
        case NEW_GAME_OK: {
            const SettingsButtons& b = e.buttons;
            text = std::string("new game, OK: ") + (b.vs_cpu ? "CPU" : "人間") +
                   (b.colour_black ? " 黒" : " 白") + (b.second ? " 後手" : " 先手");
            if (b.handicap) {
                text += std::string(" ハンデ ") + (b.handicap_black   ? "黒"
                                                   : b.handicap_white ? "白"
                                                                      : "(side unchosen)");
                int corners = 0;
                for (int c = 0; c < CORNER_CHOICES; ++c) {
                    corners = b.corners[c] ? c + 1 : corners;
                }
                text += " corners " + std::to_string(corners);
            }
            break;
        }
    }
    return text + " [boxes open " + std::to_string(e.box_ms) + " ms, dialog " +
           std::to_string(e.dialog_ms) + " ms]";
}

struct Driver {
    std::mt19937 rng;
    std::vector<Event> events;
};

int pick(Driver* d, int count) {
    return std::uniform_int_distribution<int>(0, count - 1)(d->rng);
}

unsigned pick_in(Driver* d, unsigned low, unsigned high) {
    return std::uniform_int_distribution<unsigned>(low, high)(d->rng);
}

// A pixel of the band of column (or row) line 1-8, the edges included.
unsigned pixel_in_band(Driver* d, int line) {
    const unsigned low = line == FIRST_LINE ? SQUARE_PITCH : SQUARE_PITCH * line - 2;
    return pick_in(d, low, SQUARE_PITCH * line + GRID_ORIGIN);
}

// Clicks aim at every kind of place: marked squares most (so that games go on), any square,
// grid lines and the margin outside the bands, the whole client area, any 16-bit point.
void choose_click(Driver* d, unsigned* x, unsigned* y) {
    int marked[PLAYABLE_SQUARES];
    const int marked_count = marked_squares(board, marked);
    const int kind = pick(d, 20);
    if (kind < 10 && marked_count > 0) {
        const int i = marked[pick(d, marked_count)];
        *x = pixel_in_band(d, i % BOARD_WIDTH);
        *y = pixel_in_band(d, i / BOARD_WIDTH);
    } else if (kind < 15) {
        *x = pixel_in_band(d, FIRST_LINE + pick(d, LAST_LINE));
        *y = pixel_in_band(d, FIRST_LINE + pick(d, LAST_LINE));
    } else if (kind < 17) {
        // Just outside the board on one axis: the first grid line and the two pixels after
        // it, or beyond the last grid line.
        const unsigned outside[] = {
            0, GRID_ORIGIN, GRID_ORIGIN + 1, GRID_ORIGIN + 2, GRID_END + 1, CLIENT_WIDTH - 1};
        const unsigned inside = pixel_in_band(d, FIRST_LINE + pick(d, LAST_LINE));
        const unsigned off = outside[pick(d, 6)];
        *x = pick(d, 2) ? off : inside;
        *y = *x == off ? inside : off;
    } else if (kind < 19) {
        *x = pick_in(d, 0, CLIENT_WIDTH - 1);
        *y = pick_in(d, 0, CLIENT_HEIGHT - 1);
    } else {
        *x = pick_in(d, 0, COORDINATE_LIMIT);
        *y = pick_in(d, 0, COORDINATE_LIMIT);
    }
}

// A choice the real dialog can return: one button of each preset group, the handicap side
// and count possibly unchosen.
SettingsButtons choose_settings(Driver* d) {
    const bool vs_cpu = pick(d, 4) != 0;
    const int colour = pick(d, 2) != 0 ? BLACK : WHITE;
    const bool second = pick(d, 2) != 0;
    const bool handicap = pick(d, 3) == 0;
    const int sides[] = {NO_SIDE, BLACK, WHITE};
    const int side = sides[pick(d, 3)];
    const int count = pick(d, 5);  // NO_COUNT, or one to four
    return with_handicap(settings_buttons(vs_cpu, colour, second), handicap, side, count);
}

const long WAITS_MS[] = {1, 350, 699, 700, 701, 1400, 3000};
const long OPEN_MS[] = {0, 0, 0, 700, 1400, 2800};

void click(unsigned x, unsigned y) {
    int column;
    int row;
    const bool human_to_move = turn != NO_GAME && turn != computer_colour;
    const bool is_move = human_to_move && square_at_point(x, y, &column, &row) &&
                         board[square_index(column, row)] == MARK;
    Board before;
    copy_board_cells(board, before);
    const int8_t turn_before = turn;
    const int events_before = double_event_count();
    const DiscCount discs_before = count_discs(board);
    handle_click(x, y);
    if (is_move) {
        const DiscCount discs = count_discs(board);
        if (discs.black + discs.white <= discs_before.black + discs_before.white) {
            fail("a click on a legal move placed no disc");
        }
        return;
    }
    if (std::memcmp(before, board, sizeof(Board)) != 0 || turn != turn_before) {
        fail("a click that is not a move changed the game");
    }
    const bool computer_waits = turn != NO_GAME && turn == computer_colour;
    for (int i = events_before; i < double_event_count(); ++i) {
        if (!(computer_waits && double_event(i).kind == EVENT_TIMER_START)) {
            fail("a click that is not a move showed or started something");
        }
    }
    if (computer_waits &&
        double_timer_due_ms() != double_now_ms() + static_cast<long>(COMPUTER_DELAY_MS)) {
        fail("a click while the computer is to move did not restart its wait");
    }
}

// One random event through an entry point, then the checks.
void random_event(Driver* d) {
    Event e = {};
    e.box_ms = OPEN_MS[pick(d, 6)];
    e.dialog_ms = OPEN_MS[pick(d, 6)];
    // New games are rare while one runs, so that most games are played to their end.
    const bool new_game = turn == NO_GAME ? pick(d, 3) == 0 : pick(d, 300) == 0;
    if (new_game) {
        e.kind = pick(d, 4) == 0 ? NEW_GAME_CANCEL : NEW_GAME_OK;
        if (e.kind == NEW_GAME_OK) {
            e.buttons = choose_settings(d);
        }
    } else if (pick(d, 20) < 11) {
        e.kind = CLICK;
        choose_click(d, &e.x, &e.y);
    } else {
        e.kind = WAIT;
        e.wait_ms = WAITS_MS[pick(d, 7)];
    }
    d->events.push_back(e);

    double_set_message_box_open_ms(e.box_ms);
    double_set_dialog_open_ms(e.dialog_ms);
    switch (e.kind) {
        case CLICK:
            click(e.x, e.y);
            break;
        case WAIT:
            double_advance_ms(e.wait_ms);
            break;
        case NEW_GAME_OK:
            double_set_dialog_ok(e.buttons);
            handle_new_game();
            break;
        case NEW_GAME_CANCEL:
            double_set_dialog_cancel();
            handle_new_game();
            break;
    }
    check_idle();
}

// The program as it starts: the start position, no game, nothing recorded.
void start_program() {
    start_the_program();
    double_set_message_hook(check_in_box);
    double_set_dialog_hook(check_in_dialog);
    checker = Checker{};
}

// text as a whole number from low to high: decimal digits only, no sign, no blanks.
bool parse_whole_number(const char* text, uint64_t low, uint64_t high, uint64_t* value) {
    constexpr uint64_t DECIMAL_BASE = 10;
    uint64_t number = 0;
    if (*text == '\0') {
        return false;
    }
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9') {
            return false;
        }
        const uint64_t digit = static_cast<uint64_t>(*p - '0');
        if (digit > high || number > (high - digit) / DECIMAL_BASE) {
            return false;  // above high, and perhaps beyond what 64 bits hold
        }
        number = number * DECIMAL_BASE + digit;
    }
    if (number < low) {
        return false;
    }
    *value = number;
    return true;
}

// The variable's value as a whole number from low to high, or fallback when it is not set.
// False, with the reason in problem, for any other value.
bool number_from_environment(const char* name, uint64_t low, uint64_t high, uint64_t fallback,
                             uint64_t* value, std::string* problem) {
    const char* text = std::getenv(name);
    if (text == nullptr) {
        *value = fallback;
        return true;
    }
    if (parse_whole_number(text, low, high, value)) {
        return true;
    }
    *problem = std::string(name) + " is '" + text + "'; it must be a whole number from " +
               std::to_string(low) + " to " + std::to_string(high) + ", digits only";
    return false;
}

// The seeds of this run: from the environment, else the defaults.
bool seeds_of_the_run(uint64_t* first_seed, uint64_t* seed_count, std::string* problem) {
    if (!number_from_environment(FIRST_SEED_VARIABLE, 0, LAST_SEED, DEFAULT_FIRST_SEED, first_seed,
                                 problem)) {
        return false;
    }
    const uint64_t most_seeds = LAST_SEED - *first_seed + 1;
    if (number_from_environment(SEED_COUNT_VARIABLE, 1, most_seeds, DEFAULT_SEED_COUNT, seed_count,
                                problem)) {
        return true;
    }
    *problem += " (the seeds from " + std::to_string(*first_seed) + " on end at " +
                std::to_string(LAST_SEED) + ")";
    return false;
}

TEST(RandomGamesSeeds, OnlyWholeNumbersInRangeAreTaken) {
    struct Case {
        const char* text;
        bool taken;
        uint64_t value;
    };
    // clang-format off
    const Case cases[] = {
        {"1500",                  true,  1500},
        {"0",                     true,  0},
        {"007",                   true,  7},
        {"4294967295",            true,  LAST_SEED},
        {"4294967296",            false, 0},
        {"18446744073709551617",  false, 0},  // beyond 64 bits
        {"",                      false, 0},
        {"-1",                    false, 0},
        {"+5",                    false, 0},
        {" 5",                    false, 0},
        {"5 ",                    false, 0},
        {"12abc",                 false, 0},
        {"1e3",                   false, 0},
        {"0x10",                  false, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        uint64_t value = 0;
        EXPECT_EQ(parse_whole_number(c.text, 0, LAST_SEED, &value), c.taken)
            << "'" << c.text << "'";
        if (c.taken) {
            EXPECT_EQ(value, c.value) << "'" << c.text << "'";
        }
    }
    uint64_t value = 0;
    EXPECT_FALSE(parse_whole_number("0", 1, LAST_SEED, &value)) << "below the lowest value";
    EXPECT_FALSE(parse_whole_number("5", 1, 1, &value)) << "above the highest value";
}

TEST(RandomGames, EveryEventKeepsTheGameSound) {
    uint64_t first_seed = 0;
    uint64_t seed_count = 0;
    std::string problem;
    ASSERT_TRUE(seeds_of_the_run(&first_seed, &seed_count, &problem)) << problem;
    const uint64_t end_seed = first_seed + seed_count;
    long games = 0;
    long events = 0;
    for (uint64_t seed = first_seed; seed < end_seed; ++seed) {
        Driver driver;
        driver.rng.seed(static_cast<uint32_t>(seed));
        driver.events.reserve(MAX_EVENTS_PER_SEED);
        start_program();
        while (checker.failure.empty() && checker.games_finished < GAMES_PER_SEED &&
               static_cast<int>(driver.events.size()) < MAX_EVENTS_PER_SEED) {
            random_event(&driver);
        }
        games += checker.games_finished;
        events += static_cast<long>(driver.events.size());
        if (!checker.failure.empty()) {
            std::string list;
            for (size_t i = 0; i < driver.events.size(); ++i) {
                list += "  " + std::to_string(i + 1) + ". " +
                        describe_random_event(driver.events[i]) + "\n";
            }
            ADD_FAILURE() << "seed " << seed << ", after event " << driver.events.size() << ": "
                          << checker.failure << "\nEvents from the program's start:\n"
                          << list;
            break;
        }
    }
    double_reset();
    std::printf("seeds %llu to %llu: %ld games finished in %ld random events\n",
                static_cast<unsigned long long>(first_seed),
                static_cast<unsigned long long>(end_seed - 1), games, events);
    // The driver must really play: most seeds finish their games.
    EXPECT_GE(static_cast<uint64_t>(games), seed_count * GAMES_PER_SEED * 9 / 10);
}

}  // namespace
