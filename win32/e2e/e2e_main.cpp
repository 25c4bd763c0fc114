// The end-to-end driver: starts the real game under the same Wine, drives it through its window
// messages as a player does (menu commands, dialog buttons, clicks on the board, keys, answers
// to message boxes) and checks every picture and every text against the driver's own account
// of the game, computed with the engine.
//
// Times are judged only from moments that are certain: a picture was on the screen by the end
// of the first capture that showed it, and not yet at the start of the last capture that did
// not; an input was handled after it was posted. A slow machine then widens the bounds, which
// can only blunt a check, never fail it.
//
// Keys are posted as the keyboard's messages (WM_KEYDOWN and WM_KEYUP, WM_SYSKEYDOWN for Alt)
// to the game thread's focus window, as clicks are posted to the main window. Posted messages
// reach the window they are meant for whatever X thinks has the focus, and they keep their
// order with the driver's other messages, which the checks rely on; xdotool's X events would
// come from another process with no order to the driver's own.
//
// The board is also read as a screen reader reads it, from this process through Active
// Accessibility (board_reader): the 64 cell names after every move, held to the positions the
// pictures are held to; the focused cell after cursor keys; the renames and the one announcement
// of each move, heard through an out-of-context WinEvent hook in the order the game raised them.
// Events are held to moves only once the program has shown them, so no wait is on the clock.
//
// Usage: sorakusu-e2e.exe GAME.exe SCREENS_FOLDER   (exit code 0 when every check passed)

#include <fcntl.h>
#include <io.h>
#include <oleacc.h>

#include <cstdio>
#include <cstring>
#include <cwchar>

#include "cpu/computer_player.h"
#include "rules/board.h"
#include "view/board_geometry.h"
#include "view/board_text.h"
#include "win32/e2e/board_accessible_check.h"
#include "win32/e2e/board_picture.h"
#include "win32/e2e/board_reader.h"
#include "win32/e2e/game_access.h"
#include "win32/e2e/referee.h"
#include "win32/e2e/report.h"
#include "win32/resource.h"

namespace {

constexpr int NO_CHOICE = 0;
// A DIALOG template holds 16-bit control ids: IDC_STATIC comes back as 0xFFFF.
constexpr int CONTROL_ID_MASK = 0xFFFF;

constexpr int MAIN_WINDOW_WIDTH = 540;
constexpr int MAIN_WINDOW_HEIGHT = 570;
constexpr int ENLARGED_WIDTH = 900;
constexpr int ENLARGED_HEIGHT = 800;

// Waits for what must happen. None of them is an assertion on time: each only bounds a wait,
// long enough for a heavily loaded machine.
constexpr int STARTUP_TIMEOUT_MS = 60000;
constexpr int UI_TIMEOUT_MS = 30000;
constexpr int EXIT_TIMEOUT_MS = 30000;
// The computer's reply comes about 700 ms after the move that handed it the turn. One that was
// certainly on the screen before this is a fault in the program, not a matter of machine speed.
constexpr double REPLY_EARLIEST_MS = 600;
// While the human has to pass the timer keeps running: the computer's k-th move in a row comes
// k ticks of this interval after the timer was started.
constexpr double COMPUTER_INTERVAL_MS = 700;
// A reply certainly not yet on the screen this long after its turn began is late.
constexpr double REPLY_LATEST_MS = 5000;
// Long enough for a 700 ms timer to have fired: what has not happened by then does not come.
// Each such wait starts once the program has certainly handled what might have set it off.
constexpr int SETTLE_MS = 1500;
constexpr int POLL_MS = 5;

// The human's move after which the mid-game checks run (dialog cancel, About box, exit: no).
constexpr int MID_GAME_MOVE = 3;
constexpr int LONGEST_WIPE_OUT = 10;
constexpr int BOX_CLEARANCE = 10;
constexpr int MAX_OPEN_BOXES = 16;
constexpr double NOT_KNOWN = -1;

constexpr int DIAGRAM_CAPACITY = 128;
constexpr int DETAIL_CAPACITY = REPORT_CAPACITY + 2 * DIAGRAM_CAPACITY + 64;
constexpr int WHAT_CAPACITY = 240;

struct ControlRow {
    int id;
    const wchar_t* text;
    LONG style;
    const char* kind;
};

// The settings dialog's controls in template (z) order, all of window class Button.
const ControlRow SETTINGS_CONTROLS[] = {
    // id                  text               style       kind
    {IDC_COLOUR_BLACK, L"黒", 0x50020009, "auto radio button, group start"},
    {IDC_COLOUR_WHITE, L"白", 0x50000009, "auto radio button"},
    {IDC_STATIC, L"色", 0x50020007, "group box, group start"},
    {IDC_HANDICAP, L"ハンデをつける", 0x50010003, "auto check box, tab stop"},
    {IDC_STATIC, L"ハンデ", 0x50000007, "group box"},
    {IDC_HANDICAP_BLACK, L"黒", 0x50020009, "auto radio button, group start"},
    {IDC_HANDICAP_WHITE, L"白", 0x50000009, "auto radio button"},
    {IDC_STATIC, L"どちらに", 0x50020007, "group box, group start"},
    {IDC_CORNERS_1, L"一つ", 0x50020009, "auto radio button, group start"},
    {IDC_CORNERS_2, L"二つ", 0x50000009, "auto radio button"},
    {IDC_CORNERS_3, L"三つ", 0x50000009, "auto radio button"},
    {IDC_CORNERS_4, L"四つ", 0x50000009, "auto radio button"},
    {IDC_STATIC, L"角の数", 0x50020007, "group box, group start"},
    {IDC_VS_CPU, L"CPU", 0x50020009, "auto radio button, group start"},
    {IDC_VS_HUMAN, L"人間", 0x50000009, "auto radio button"},
    {IDC_STATIC, L"対戦相手", 0x50020007, "group box, group start"},
    {IDC_FIRST, L"先手", 0x50020009, "auto radio button, group start"},
    {IDC_SECOND, L"後手", 0x50000009, "auto radio button"},
    {IDC_STATIC, L"手番", 0x50020007, "group box, group start"},
    {IDOK, L"OK", 0x50010001, "default push button, tab stop"},
    {IDCANCEL, L"ｷｬﾝｾﾙ", 0x50010000, "push button, tab stop"},
};
constexpr int SETTINGS_CONTROL_COUNT = sizeof SETTINGS_CONTROLS / sizeof SETTINGS_CONTROLS[0];

// The buttons that can be checked, and the ones checked whenever the dialog opens.
const int CHOICE_BUTTONS[] = {
    IDC_COLOUR_BLACK, IDC_COLOUR_WHITE, IDC_HANDICAP,  IDC_HANDICAP_BLACK, IDC_HANDICAP_WHITE,
    IDC_CORNERS_1,    IDC_CORNERS_2,    IDC_CORNERS_3, IDC_CORNERS_4,      IDC_VS_CPU,
    IDC_VS_HUMAN,     IDC_FIRST,        IDC_SECOND};
constexpr int CHOICE_COUNT = sizeof CHOICE_BUTTONS / sizeof CHOICE_BUTTONS[0];
const int DEFAULT_CHECKED[] = {IDC_FIRST, IDC_COLOUR_BLACK, IDC_VS_CPU};

// A new game as chosen in the dialog: a control id per group, NO_CHOICE for none.
struct Settings {
    int opponent;
    int colour;
    int order;
    bool handicap;
    int handicap_side;
    int corners;
};

// How a settings dialog is closed without starting a game.
constexpr int CLOSE_BY_CANCEL_BUTTON = 0;
constexpr int CLOSE_BY_ESCAPE = 1;
constexpr int CLOSE_BY_CLOSE_BOX = 2;

// How the close request is made.
constexpr int CLOSE_FROM_MENU = 0;
constexpr int CLOSE_FROM_TITLE_BAR = 1;

GameProcess game;
const wchar_t* game_exe = nullptr;
Picture seen;
char detail[DETAIL_CAPACITY];
int settings_openings = 0;

// The keyboard program plays, answers and chooses from the menu with keys only. The driver's
// model of the board cursor: where the program must draw it, and whether it may or must.
bool keyboard_play = false;
bool board_keys_used = false;
int cursor_column = FIRST_LINE;
int cursor_row = FIRST_LINE;
int space_or_enter = 0;
CursorLook cursor_look = {CURSOR_ABSENT, FIRST_LINE, FIRST_LINE};

// Figures for the log: how long after its cause a picture showed, as far as can be known.
struct TimeRange {
    int count;
    double earliest;
    double latest;
};
TimeRange human_moves_shown = {0, 0, 0};  // by the end of the first capture showing it
TimeRange replies_at_most = {0, 0, 0};    // the reply's delay, at most
TimeRange replies_at_least = {0, 0, 0};   // and at least, where the turn's start is bounded
int replies_not_bounded = 0;
int overtaken_positions = 0;

bool pass_notice_saved = false;
bool exit_question_saved = false;

void record_time(TimeRange* range, double delay) {
    if (range->count == 0 || delay < range->earliest) {
        range->earliest = delay;
    }
    if (range->count == 0 || delay > range->latest) {
        range->latest = delay;
    }
    range->count++;
}

void log_time_range(const char* what, const TimeRange& range) {
    if (range.count > 0) {
        log_line("%s: %d, %.0f to %.0f ms", what, range.count, range.earliest, range.latest);
    }
}

const char* colour_word(int colour) {
    return colour == BLACK ? "black" : "white";
}

void square_name(int square, char* out, int capacity) {
    snprintf(out, static_cast<size_t>(capacity), "(column %d, row %d)", square % BOARD_WIDTH,
             square / BOARD_WIDTH);
}

// What a visible window of the game other than the main window is, for a failure message.
void describe_window(HWND window, char* out, int capacity) {
    if (!window) {
        snprintf(out, static_cast<size_t>(capacity), "no other window");
        return;
    }
    wchar_t class_name[TEXT_CAPACITY];
    wchar_t caption[TEXT_CAPACITY];
    wchar_t text[TEXT_CAPACITY];
    window_class(window, class_name, TEXT_CAPACITY);
    window_text(window, caption, TEXT_CAPACITY);
    message_box_text(window, text, TEXT_CAPACITY);
    char class_utf8[TEXT_CAPACITY * 3];
    char caption_utf8[TEXT_CAPACITY * 3];
    char text_utf8[TEXT_CAPACITY * 3];
    to_utf8(class_name, class_utf8, sizeof class_utf8);
    to_utf8(caption, caption_utf8, sizeof caption_utf8);
    to_utf8(text, text_utf8, sizeof text_utf8);
    snprintf(out, static_cast<size_t>(capacity), "a window of class %s titled \"%s\" saying \"%s\"",
             class_utf8, caption_utf8, text_utf8);
}

// What the last capture showed against what position must look like.
void describe_seen(const Board position) {
    char expected[DIAGRAM_CAPACITY];
    char saw[DIAGRAM_CAPACITY];
    static char judged[REPORT_CAPACITY];
    position_diagram(position, expected, sizeof expected);
    picture_diagram(seen, saw, sizeof saw);
    judge_board_picture(seen, position, cursor_look, judged);
    char window[TEXT_CAPACITY * 10];
    describe_window(find_other_window(game.process_id, game.main_window), window, sizeof window);
    snprintf(
        detail, sizeof detail,
        "%s\n     expected board:\n%s     board seen:\n%s     open besides the main window: %s",
        judged, expected, saw, window);
}

bool shows_position(const Board position) {
    return centres_match(seen, position) &&
           judge_board_picture(seen, position, cursor_look, nullptr) == 0;
}

// When a picture first showed: not yet at after (the start of the last capture that showed
// none of the awaited pictures, or the caller's earlier bound), and by by (the end of the
// first capture that showed it). index: which of the awaited pictures. seen_from: the start of
// the capture that showed it, at which no picture after it was there yet.
struct Sighting {
    int index;
    double after;
    double by;
    double seen_from;
};

// Polls the client area until it shows one of positions. A later one of them may have
// overtaken an earlier one before any capture saw it. not_before: a time at which none of
// them can have been on the screen yet.
bool wait_for_positions(const int8_t* const* positions, int count, double not_before,
                        Sighting* sighting, const char* what) {
    const double start = now_ms();
    double after = not_before;
    for (;;) {
        const double capture_start = now_ms();
        const bool captured = capture_client(game.main_window, &seen);
        const double capture_end = now_ms();
        if (captured) {
            for (int i = 0; i < count; i++) {
                if (shows_position(positions[i])) {
                    *sighting = {i, after, capture_end, capture_start};
                    return check(true, what, "", "");
                }
            }
            after = capture_start > after ? capture_start : after;
        }
        if (now_ms() - start > UI_TIMEOUT_MS) {
            if (!captured) {
                return check(false, what, "the client area can be read", "no picture");
            }
            char expected[DIAGRAM_CAPACITY + 64];
            char board_text[DIAGRAM_CAPACITY];
            position_diagram(positions[0], board_text, sizeof board_text);
            snprintf(expected, sizeof expected, "within %d ms the picture of\n%s", UI_TIMEOUT_MS,
                     board_text);
            describe_seen(positions[0]);
            return check(false, what, expected, detail);
        }
        pause_ms(POLL_MS);
    }
}

bool wait_for_position(const Board position, const char* what) {
    const int8_t* const positions[] = {position};
    Sighting sighting = {0, 0, 0, 0};
    return wait_for_positions(positions, 1, now_ms(), &sighting, what);
}

bool check_no_other_window(const char* what) {
    HWND other = find_other_window(game.process_id, game.main_window);
    char saw[TEXT_CAPACITY * 10];
    describe_window(other, saw, sizeof saw);
    return check(other == nullptr, what, "no window but the main window", saw);
}

// For settle_ms every capture must still show position and no other window may open.
bool check_nothing_happens(const Board position, int settle_ms, const char* what) {
    double end = now_ms() + settle_ms;
    do {
        HWND other = find_other_window(game.process_id, game.main_window);
        if (other) {
            char saw[TEXT_CAPACITY * 10];
            describe_window(other, saw, sizeof saw);
            return check(false, what, "no window but the main window", saw);
        }
        if (!capture_client(game.main_window, &seen) ||
            judge_board_picture(seen, position, cursor_look, nullptr) != 0) {
            describe_seen(position);
            return check(false, what, "the picture stays as it was", detail);
        }
        pause_ms(POLL_MS * 4);
    } while (now_ms() < end);
    return check(true, what, "", "");
}

// After a box or dialog has closed, the part of the board it covered is painted again; then
// nothing may change for settle_ms.
bool check_board_stays(const Board position, int settle_ms, const char* what) {
    char shown[WHAT_CAPACITY];
    snprintf(shown, sizeof shown, "%s (the board shows again)", what);
    return wait_for_position(position, shown) && check_nothing_happens(position, settle_ms, what);
}

// Moves a box off the board (to the right of the main window) so that the picture behind it
// can be read; the key-moment screenshot is taken before, with the box where it opened.
void move_clear_of_board(HWND box) {
    RECT main_rect;
    RECT box_rect;
    if (!GetWindowRect(game.main_window, &main_rect) || !GetWindowRect(box, &box_rect) ||
        box_rect.left >= main_rect.right) {
        return;
    }
    SetWindowPos(box, nullptr, main_rect.right + BOX_CLEARANCE, box_rect.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Checks an open message box: its text, exactly the expected buttons, no icon.
bool check_message_box(HWND box, const wchar_t* text, const int* button_ids, int button_count,
                       const char* situation) {
    char what[WHAT_CAPACITY];
    wchar_t saw_text[TEXT_CAPACITY];
    message_box_text(box, saw_text, TEXT_CAPACITY);
    snprintf(what, sizeof what, "%s: the message text", situation);
    bool ok = check_text(saw_text, text, what);
    int ids[8];
    int count = message_box_buttons(box, ids, 8);
    bool buttons_ok = count == button_count;
    for (int i = 0; buttons_ok && i < count; i++) {
        buttons_ok = ids[i] == button_ids[i];
    }
    char expected[64];
    char saw[64];
    int used = snprintf(expected, sizeof expected, "%d button(s), ids", button_count);
    for (int i = 0; i < button_count; i++) {
        used += snprintf(expected + used, sizeof expected - static_cast<size_t>(used), " %d",
                         button_ids[i]);
    }
    used = snprintf(saw, sizeof saw, "%d button(s), ids", count);
    for (int i = 0; i < count && i < 8; i++) {
        used += snprintf(saw + used, sizeof saw - static_cast<size_t>(used), " %d", ids[i]);
    }
    snprintf(what, sizeof what, "%s: the box's buttons", situation);
    ok = check(buttons_ok, what, expected, saw) && ok;
    snprintf(what, sizeof what, "%s: the box shows no icon", situation);
    bool icon = message_box_has_icon(box);
    ok = check(!icon, what, "no icon", icon ? "an icon" : "none") && ok;
    return ok;
}

HWND await_box(const wchar_t* caption, const char* situation) {
    HWND box = wait_for_box(game.process_id, game.main_window, caption, UI_TIMEOUT_MS);
    char what[WHAT_CAPACITY];
    char expected[TEXT_CAPACITY * 3 + 80];
    char caption_utf8[TEXT_CAPACITY * 3];
    char saw[TEXT_CAPACITY * 10];
    to_utf8(caption, caption_utf8, sizeof caption_utf8);
    snprintf(what, sizeof what, "%s: a box titled \"%s\" opens", situation, caption_utf8);
    snprintf(expected, sizeof expected, "a dialog (#32770) titled \"%s\" owned by the main window",
             caption_utf8);
    describe_window(box ? box : find_other_window(game.process_id, game.main_window), saw,
                    sizeof saw);
    check(box != nullptr, what, expected, saw);
    return box;
}

bool check_closed(HWND box, const char* how, const char* situation) {
    bool closed = wait_until_closed(box, UI_TIMEOUT_MS);
    char what[WHAT_CAPACITY];
    snprintf(what, sizeof what, "%s: the box closes on %s", situation, how);
    return check(closed, what, "the box gone", "still open");
}

bool answer_box(HWND box, int button_id, const char* situation) {
    post_button_click(box, button_id);
    char how[40];
    snprintf(how, sizeof how, "its button %d", button_id);
    return check_closed(box, how, situation);
}

// The keyboard window is the one the next key goes to; the program must give it back to the
// main window after a box or dialog closes before the board can be played.
bool wait_for_keyboard_window(HWND expected, const char* situation) {
    double deadline = now_ms() + UI_TIMEOUT_MS;
    HWND window = keyboard_window(game.thread_id);
    while (window != expected && now_ms() < deadline) {
        pause_ms(POLL_MS);
        window = keyboard_window(game.thread_id);
    }
    char what[WHAT_CAPACITY];
    char saw[TEXT_CAPACITY * 10];
    describe_window(window, saw, sizeof saw);
    snprintf(what, sizeof what, "%s: the keys go to the main window", situation);
    return check(window == expected, what, "the main window has the focus", saw);
}

// A box or dialog that has just opened takes the focus for one of its controls; keys typed
// before would go elsewhere. Returns that control, or null when it did not come in time.
HWND wait_for_focus_in(HWND box, const char* situation) {
    const double deadline = now_ms() + UI_TIMEOUT_MS;
    HWND focus = keyboard_window(game.thread_id);
    while ((!focus || GetParent(focus) != box) && now_ms() < deadline) {
        pause_ms(POLL_MS);
        focus = keyboard_window(game.thread_id);
    }
    const bool inside = focus && GetParent(focus) == box;
    char what[WHAT_CAPACITY];
    char saw[TEXT_CAPACITY * 10];
    describe_window(focus ? GetAncestor(focus, GA_ROOT) : nullptr, saw, sizeof saw);
    snprintf(what, sizeof what, "%s: the keys go to a control of the box", situation);
    check(inside, what, "the focus inside the box", saw);
    return inside ? focus : nullptr;
}

// The menu by its mnemonics: Alt and the menu's letter open it, the item's letter chooses.
// The item's key waits until the menu is open: it would otherwise come before the character
// message that opens the menu.
bool choose_from_menu(int menu_letter, int item_letter, const char* situation) {
    if (!wait_for_keyboard_window(game.main_window, situation)) {
        return false;
    }
    press_alt_key(game.thread_id, menu_letter);
    double deadline = now_ms() + UI_TIMEOUT_MS;
    HWND popup = find_process_window(game.process_id, L"#32768");
    while (!popup && now_ms() < deadline) {
        pause_ms(POLL_MS);
        popup = find_process_window(game.process_id, L"#32768");
    }
    char what[WHAT_CAPACITY];
    snprintf(what, sizeof what, "%s: Alt+%c opens the menu", situation, menu_letter);
    if (!check(popup != nullptr, what, "a popup menu (#32768)", "none")) {
        return false;
    }
    press_key(game.thread_id, item_letter);
    return true;
}

// ---- the board for screen readers ----

// What the reader has heard and not yet held to what the program did; the cells the last focus
// and selection events named; the position the events were last held to, and the new game
// started since, if any.
BoardEvent heard[BOARD_EVENT_CAPACITY];
int heard_count = 0;
bool heard_lost = false;
int focus_event_cell = NO_CELL;
int selection_event_cell = NO_CELL;
Board told_position;
bool new_game_untold = false;
Board new_game_position;
char new_game_situation[WHAT_CAPACITY];

// Collects what the game has raised: focus and selection events as the latest cell, renames and
// announcements in their order.
void hear_board_events() {
    static BoardEvent events[BOARD_EVENT_CAPACITY];
    const int count = take_board_events(events, BOARD_EVENT_CAPACITY);
    heard_lost = heard_lost || count < 0;
    for (int i = 0; i < count; i++) {
        switch (events[i].kind) {
            case CELL_FOCUSED:
                focus_event_cell = events[i].cell;
                break;
            case TABLE_FOCUSED:
                focus_event_cell = TABLE_ITSELF;
                break;
            case CELL_SELECTED:
                selection_event_cell = events[i].cell;
                break;
            default:
                heard_lost = heard_lost || heard_count == BOARD_EVENT_CAPACITY;
                if (heard_count < BOARD_EVENT_CAPACITY) {
                    heard[heard_count++] = events[i];
                }
                break;
        }
    }
}

void cell_text(int cell, char* out, int capacity) {
    if (cell >= 0) {
        snprintf(out, capacity, "%d列%d行", cell_column(cell), cell_row(cell));
    } else {
        snprintf(out, capacity, "%s", cell == TABLE_ITSELF ? "the table" : "none");
    }
}

void result_text(HRESULT result, char* out, int capacity) {
    snprintf(out, capacity, "0x%08lx", static_cast<unsigned long>(result));
}

bool check_result(HRESULT result, const char* what) {
    char saw[32];
    result_text(result, saw, sizeof saw);
    return check(SUCCEEDED(result), what, "success", saw);
}

// The names of reading that are not position's, the first few of them and how many, for a
// failure message; empty when all are position's.
void name_differences(const BoardReading& reading, const Board position, char* out, int capacity) {
    constexpr int NAMES_SHOWN = 4;
    int length = 0;
    int differing = 0;
    out[0] = '\0';
    for (int cell = 0; cell < PLAYABLE_SQUARES; cell++) {
        char expected[SQUARE_TEXT_CAPACITY];
        describe_square(position, cell_column(cell), cell_row(cell), expected);
        if (strcmp(expected, reading.cell_names[cell]) != 0 && ++differing <= NAMES_SHOWN &&
            length < capacity) {
            length += snprintf(out + length, capacity - length, "\"%s\" for \"%s\"; ",
                               reading.cell_names[cell], expected);
        }
    }
    if (differing > 0 && length < capacity) {
        snprintf(out + length, capacity - length, "%d name(s) differ", differing);
    }
}

bool names_are(const BoardReading& reading, const Board position) {
    char differences[8];
    name_differences(reading, position, differences, sizeof differences);
    return differences[0] == '\0';
}

// After a move has shown: the 64 names read through the table are those of that position or,
// when the program has moved on meanwhile, of a later one among positions. A reading taken while
// the program renamed its cells matches none; it is read again until one matches.
bool check_cell_names(const int8_t* const* positions, int count, const char* situation) {
    char what[WHAT_CAPACITY];
    snprintf(what, sizeof what, "%s: the 64 cell names read through the table", situation);
    BoardReading reading;
    const double start = now_ms();
    HRESULT result = S_OK;
    while (SUCCEEDED(result = read_cell_names(&reading))) {
        for (int i = 0; i < count; i++) {
            if (names_are(reading, positions[i])) {
                return check(true, what, "", "");
            }
        }
        if (now_ms() - start > UI_TIMEOUT_MS) {
            name_differences(reading, positions[0], detail, sizeof detail);
            return check(false, what, "the names of the position shown", detail);
        }
        pause_ms(POLL_MS);
    }
    char saw[32];
    result_text(result, saw, sizeof saw);
    return check(false, what, "names", saw);
}

// The cells whose names differ between two positions, counted into renames.
void count_renames(const Board before, const Board after, int* renames) {
    for (int cell = 0; cell < PLAYABLE_SQUARES; cell++) {
        char old_name[SQUARE_TEXT_CAPACITY];
        char new_name[SQUARE_TEXT_CAPACITY];
        describe_square(before, cell_column(cell), cell_row(cell), old_name);
        describe_square(after, cell_column(cell), cell_row(cell), new_name);
        renames[cell] += strcmp(old_name, new_name) != 0 ? 1 : 0;
    }
}

void list_renames(const int* renames, char* out, int capacity) {
    int length = snprintf(out, capacity, "renamed");
    for (int cell = 0; cell < PLAYABLE_SQUARES && length < capacity; cell++) {
        for (int k = 0; k < renames[cell] && length < capacity; k++) {
            length += snprintf(out + length, capacity - length, " %d列%d行", cell_column(cell),
                               cell_row(cell));
        }
    }
}

// Holds what the reader heard since the last time to what the program did since: a new game, if
// one was started, renames the cells it changed and announces nothing; each move of chain (may be
// null) renames the cells it changed and is then announced once, and the live region names the
// last one. Nothing else may be told.
bool check_told(const Chain* chain, const char* situation) {
    hear_board_events();
    const int moves = chain != nullptr ? chain->count : 0;
    int expected[PLAYABLE_SQUARES] = {};
    int renamed[PLAYABLE_SQUARES] = {};
    const int8_t* before = told_position;
    if (new_game_untold) {
        count_renames(told_position, new_game_position, expected);
        before = new_game_position;
    }
    char what[WHAT_CAPACITY];
    if (moves > 0) {
        snprintf(what, sizeof what,
                 "%s: each of the %d move(s) renames its cells, then is announced once", situation,
                 moves);
    } else if (new_game_untold) {
        snprintf(what, sizeof what, "%s: the new game renames its cells, announcing nothing",
                 new_game_situation);
    } else {
        snprintf(what, sizeof what, "%s: nothing is told since the last check", situation);
    }
    char expected_text[DETAIL_CAPACITY / 2];
    int announced = 0;
    bool ok = !heard_lost;
    snprintf(detail, sizeof detail, "%s", heard_lost ? "more events than the reader holds" : "");
    for (int i = 0; i < heard_count && ok; i++) {
        if (heard[i].kind == CELL_RENAMED) {
            renamed[heard[i].cell]++;
            continue;
        }
        if (announced == moves) {
            snprintf(detail, sizeof detail, "announcement %d", announced + 1);
            snprintf(expected_text, sizeof expected_text, "%d announcement(s)", moves);
            ok = false;
            break;
        }
        count_renames(before, chain->steps[announced].position, expected);
        if (memcmp(expected, renamed, sizeof expected) != 0) {
            list_renames(renamed, detail, sizeof detail);
            list_renames(expected, expected_text, sizeof expected_text);
            snprintf(detail + strlen(detail), sizeof detail - strlen(detail),
                     " before announcement %d", announced + 1);
            ok = false;
            break;
        }
        memset(expected, 0, sizeof expected);
        memset(renamed, 0, sizeof renamed);
        before = chain->steps[announced].position;
        announced++;
    }
    if (ok && announced != moves) {
        snprintf(expected_text, sizeof expected_text, "%d announcement(s)", moves);
        snprintf(detail, sizeof detail, "%d", announced);
        ok = false;
    } else if (ok && memcmp(expected, renamed, sizeof expected) != 0) {
        list_renames(expected, expected_text, sizeof expected_text);
        list_renames(renamed, detail, sizeof detail);
        ok = false;
    }
    if (heard_lost) {
        snprintf(expected_text, sizeof expected_text, "every event");
    }
    ok = check(ok, what, expected_text, detail);
    heard_count = 0;
    heard_lost = false;
    if (new_game_untold) {
        copy_board_cells(new_game_position, told_position);
        new_game_untold = false;
    }
    if (moves == 0) {
        return ok;
    }
    const ChainStep& last = chain->steps[moves - 1];
    copy_board_cells(last.position, told_position);
    char sentence[MOVE_TEXT_CAPACITY];
    describe_move(last.mover, last.square % BOARD_WIDTH, last.square / BOARD_WIDTH, sentence);
    char text[CELL_TEXT_CAPACITY];
    const HRESULT result = read_announcement(text, sizeof text);
    snprintf(what, sizeof what, "%s: the live region names the last move", situation);
    return check(result == S_OK && strcmp(text, sentence) == 0, what, sentence, text) && ok;
}

// A new game's position is set: the next check of what was told expects its renames.
void expect_new_game_told(const Board position, const char* situation) {
    copy_board_cells(position, new_game_position);
    snprintf(new_game_situation, sizeof new_game_situation, "%s", situation);
    new_game_untold = true;
}

// The table the main window gives once the program shows: "盤面" with the table role, 64 cells
// in reading order with the cell role, named for position, the cursor's top-left cell focused
// and selected while the window has the keyboard focus, and no other cell.
bool open_board(const Board position, const char* situation) {
    copy_board_cells(position, told_position);
    new_game_untold = false;
    heard_count = 0;
    heard_lost = false;
    focus_event_cell = NO_CELL;
    selection_event_cell = NO_CELL;
    char what[WHAT_CAPACITY];
    snprintf(what, sizeof what, "%s: a client gets the board's table (AccessibleObjectFromWindow)",
             situation);
    if (!check_result(open_board_reader(game.main_window), what) ||
        !wait_for_keyboard_window(game.main_window, situation)) {
        return false;
    }
    static BoardReading reading;
    snprintf(what, sizeof what, "%s: the table reads", situation);
    if (!check_result(read_board(&reading), what)) {
        return false;
    }
    snprintf(what, sizeof what, "%s: the table's name", situation);
    bool ok = check(strcmp(reading.name, BOARD_NAME) == 0, what, BOARD_NAME, reading.name);
    int cells = 0;
    int focused_states = 0;
    const LONG both = STATE_SYSTEM_FOCUSED | STATE_SYSTEM_SELECTED;
    for (int cell = 0; cell < PLAYABLE_SQUARES; cell++) {
        cells += reading.cell_roles[cell] == ROLE_SYSTEM_CELL ? 1 : 0;
        focused_states += (reading.cell_states[cell] & both) != 0 ? 1 : 0;
    }
    char saw[120];
    snprintf(saw, sizeof saw, "role %ld, %ld children, %d with the cell role", reading.role,
             reading.child_count, cells);
    snprintf(what, sizeof what, "%s: a table (role %d) of 64 cells (role %d)", situation,
             ROLE_SYSTEM_TABLE, ROLE_SYSTEM_CELL);
    ok = check(reading.role == ROLE_SYSTEM_TABLE && reading.child_count == PLAYABLE_SQUARES &&
                   cells == PLAYABLE_SQUARES,
               what, "role 24, 64 children, 64 with the cell role", saw) &&
         ok;
    snprintf(what, sizeof what, "%s: the cell names", situation);
    name_differences(reading, position, detail, sizeof detail);
    ok = check(detail[0] == '\0', what, "the start position's", detail) && ok;
    const int first = cell_at(FIRST_LINE, FIRST_LINE);
    char focus[16];
    char selection[16];
    cell_text(reading.focused_cell, focus, sizeof focus);
    cell_text(reading.selected_cell, selection, sizeof selection);
    snprintf(saw, sizeof saw,
             "focus %s, selection %s, 1列1行's focused and selected states 0x%lx, %d cell(s) "
             "with either",
             focus, selection, reading.cell_states[first] & both, focused_states);
    char expected[120];
    snprintf(expected, sizeof expected,
             "focus 1列1行, selection 1列1行, 1列1行's focused and selected states 0x%lx, 1 "
             "cell(s) with either",
             both);
    snprintf(what, sizeof what, "%s: the cursor's cell is focused and selected", situation);
    return check(reading.focused_cell == first && reading.selected_cell == first &&
                     (reading.cell_states[first] & both) == both && focused_states == 1,
                 what, expected, saw) &&
           ok;
}

// The cursor's cell is the table's focused and selected cell, holding both states, and the last
// focus and selection events named it.
bool check_focused_cell(int column, int row, const char* situation) {
    hear_board_events();
    BoardReading reading;
    const HRESULT result = read_focus(&reading);
    const int cursor = cell_at(column, row);
    const LONG both = STATE_SYSTEM_FOCUSED | STATE_SYSTEM_SELECTED;
    char names[4][16];
    cell_text(cursor, names[0], sizeof names[0]);
    cell_text(reading.focused_cell, names[1], sizeof names[1]);
    cell_text(reading.selected_cell, names[2], sizeof names[2]);
    char expected[120];
    char saw[200];
    snprintf(expected, sizeof expected, "%s focused and selected, both events for it", names[0]);
    cell_text(focus_event_cell, names[3], sizeof names[3]);
    snprintf(saw, sizeof saw, "focus %s, selection %s, their states 0x%lx, focus event %s, ",
             names[1], names[2],
             reading.focused_cell >= 0 ? reading.cell_states[reading.focused_cell] : 0, names[3]);
    cell_text(selection_event_cell, names[3], sizeof names[3]);
    snprintf(saw + strlen(saw), sizeof saw - strlen(saw), "selection event %s (0x%08lx)", names[3],
             static_cast<unsigned long>(result));
    char what[WHAT_CAPACITY];
    snprintf(what, sizeof what, "%s: the table's focused cell", situation);
    return check(SUCCEEDED(result) && reading.focused_cell == cursor &&
                     reading.selected_cell == cursor &&
                     (reading.cell_states[cursor] & both) == both && focus_event_cell == cursor &&
                     selection_event_cell == cursor,
                 what, expected, saw);
}

// While a box has the keyboard focus, no cell is focused or selected.
bool check_board_unfocused(const char* situation) {
    static BoardReading reading;
    const HRESULT result = read_board(&reading);
    int with_states = 0;
    for (int cell = 0; cell < PLAYABLE_SQUARES; cell++) {
        with_states +=
            (reading.cell_states[cell] & (STATE_SYSTEM_FOCUSED | STATE_SYSTEM_SELECTED)) != 0;
    }
    char focus[16];
    char selection[16];
    cell_text(reading.focused_cell, focus, sizeof focus);
    cell_text(reading.selected_cell, selection, sizeof selection);
    char saw[120];
    snprintf(saw, sizeof saw, "focus %s, selection %s, %d cell(s) with either state (0x%08lx)",
             focus, selection, with_states, static_cast<unsigned long>(result));
    char what[WHAT_CAPACITY];
    snprintf(what, sizeof what, "%s: no cell is focused or selected", situation);
    return check(SUCCEEDED(result) && reading.focused_cell == NO_CELL &&
                     reading.selected_cell == NO_CELL && with_states == 0,
                 what, "focus none, selection none, 0 cell(s) with either state", saw);
}

// After the program has ended: the table the reader still holds answers with an error.
bool check_kept_table_refused(const char* situation) {
    const HRESULT answer = board_object_answer();
    char saw[32];
    result_text(answer, saw, sizeof saw);
    log_line("   (the kept table answers %s)", saw);
    char what[WHAT_CAPACITY];
    snprintf(what, sizeof what, "%s: the table a client kept answers with an error", situation);
    const bool ok = check(FAILED(answer), what, "a failure such as CO_E_OBJNOTCONNECTED", saw);
    close_board_reader();
    return ok;
}

// ---- the settings dialog ----

bool check_settings_controls(HWND dialog) {
    bool ok = true;
    HWND control = GetWindow(dialog, GW_CHILD);
    for (int i = 0; i < SETTINGS_CONTROL_COUNT; i++) {
        const ControlRow& row = SETTINGS_CONTROLS[i];
        char what[160];
        char expected[TEXT_CAPACITY * 3 + 120];
        char saw[TEXT_CAPACITY * 6 + 120];
        char text_utf8[TEXT_CAPACITY * 3];
        to_utf8(row.text, text_utf8, sizeof text_utf8);
        snprintf(what, sizeof what, "settings dialog control %d: id, class, text and kind", i + 1);
        snprintf(expected, sizeof expected, "id %d, Button, \"%s\", %s (style 0x%08lX%s)",
                 row.id & CONTROL_ID_MASK, text_utf8, row.kind,
                 static_cast<unsigned long>(row.style),
                 (row.style & BS_TYPEMASK) == BS_AUTORADIOBUTTON ? ", WS_TABSTOP at run time" : "");
        if (!control) {
            ok = check(false, what, expected, "no further control") && ok;
            continue;
        }
        wchar_t class_name[TEXT_CAPACITY];
        wchar_t text[TEXT_CAPACITY];
        window_class(control, class_name, TEXT_CAPACITY);
        window_text(control, text, TEXT_CAPACITY);
        int id = GetDlgCtrlID(control) & CONTROL_ID_MASK;
        LONG style = GetWindowLongW(control, GWL_STYLE);
        char class_utf8[TEXT_CAPACITY * 3];
        char saw_text_utf8[TEXT_CAPACITY * 3];
        to_utf8(class_name, class_utf8, sizeof class_utf8);
        to_utf8(text, saw_text_utf8, sizeof saw_text_utf8);
        snprintf(saw, sizeof saw, "id %d, %s, \"%s\", style 0x%08lX", id, class_utf8, saw_text_utf8,
                 static_cast<unsigned long>(style));
        // A radio button takes the tab stop of its group while it is checked, and the program
        // gives one to the first button of a group with nothing checked.
        LONG compared = style;
        if ((row.style & BS_TYPEMASK) == BS_AUTORADIOBUTTON) {
            compared &= ~WS_TABSTOP;
        }
        bool same = id == (row.id & CONTROL_ID_MASK) && _wcsicmp(class_name, L"Button") == 0 &&
                    wcscmp(text, row.text) == 0 && compared == row.style;
        ok = check(same, what, expected, saw) && ok;
        control = GetWindow(control, GW_HWNDNEXT);
    }
    return check(control == nullptr, "settings dialog: no further controls", "21 controls",
                 "more controls") &&
           ok;
}

// The checked buttons as a list of ids, for the log.
void describe_choices(const bool* checked, char* out, int capacity) {
    int used = 0;
    out[0] = 0;
    for (int i = 0; i < CHOICE_COUNT && used < capacity - 8; i++) {
        if (checked[i]) {
            used += snprintf(out + used, static_cast<size_t>(capacity - used), "%d ",
                             CHOICE_BUTTONS[i]);
        }
    }
    if (used == 0) {
        snprintf(out, static_cast<size_t>(capacity), "nothing checked");
    }
}

// Reads every choice button; false when one cannot be asked or is neither checked nor not.
bool read_choices(HWND dialog, bool* checked) {
    bool readable = true;
    for (int i = 0; i < CHOICE_COUNT; i++) {
        int state = button_state(dialog, CHOICE_BUTTONS[i]);
        checked[i] = state == BST_CHECKED;
        readable = readable && (state == BST_CHECKED || state == BST_UNCHECKED);
    }
    return readable;
}

bool check_default_choices(HWND dialog, const char* situation) {
    bool expected[CHOICE_COUNT];
    bool checked[CHOICE_COUNT];
    for (int i = 0; i < CHOICE_COUNT; i++) {
        expected[i] = false;
        for (int id : DEFAULT_CHECKED) {
            expected[i] = expected[i] || id == CHOICE_BUTTONS[i];
        }
    }
    bool same = read_choices(dialog, checked) && memcmp(expected, checked, sizeof checked) == 0;
    char expected_text[200];
    char saw[200];
    describe_choices(expected, expected_text, sizeof expected_text);
    describe_choices(checked, saw, sizeof saw);
    char what[WHAT_CAPACITY];
    snprintf(what, sizeof what,
             "%s: the dialog opens with 先手, 黒 and CPU checked and nothing else", situation);
    return check(same, what, expected_text, saw);
}

// Opens the settings dialog (from the menu, or with its mnemonics in the keyboard program) and
// checks its caption, controls and default choices.
HWND open_settings(const char* situation) {
    if (keyboard_play) {
        if (!choose_from_menu('G', 'S', situation)) {
            return nullptr;
        }
    } else {
        post_command(game.main_window, IDM_GAME_START);
    }
    HWND dialog = await_box(L"ゲーム設定", situation);
    if (!dialog) {
        return nullptr;
    }
    settings_openings++;
    if (settings_openings == 1) {
        save_screenshot("02-settings-dialog");
    }
    check_settings_controls(dialog);
    check_default_choices(dialog, situation);
    return dialog;
}

bool choose(HWND dialog, int control_id, const char* situation) {
    if (control_id == NO_CHOICE) {
        return true;
    }
    bool clicked = send_button_click(dialog, control_id);
    int state = button_state(dialog, control_id);
    char what[WHAT_CAPACITY];
    snprintf(what, sizeof what, "%s: clicking control %d checks it", situation, control_id);
    return check(clicked && state == BST_CHECKED, what, "checked",
                 clicked ? "not checked" : "the click was not handled");
}

bool choose_settings(HWND dialog, const Settings& settings, const char* situation) {
    bool ok = choose(dialog, settings.opponent, situation) &&
              choose(dialog, settings.colour, situation) &&
              choose(dialog, settings.order, situation);
    if (settings.handicap) {
        ok = ok && choose(dialog, IDC_HANDICAP, situation) &&
             choose(dialog, settings.handicap_side, situation) &&
             choose(dialog, settings.corners, situation);
    }
    return ok;
}

bool close_settings_without_game(HWND dialog, int how, const char* situation) {
    if (how == CLOSE_BY_CANCEL_BUTTON) {
        return answer_box(dialog, IDCANCEL, situation);
    }
    if (how == CLOSE_BY_ESCAPE) {
        HWND focus = wait_for_focus_in(dialog, situation);
        if (!focus) {
            return false;
        }
        type_key(focus, VK_ESCAPE);
    } else {
        post_system_command(dialog, SC_CLOSE);
    }
    return check_closed(dialog, how == CLOSE_BY_ESCAPE ? "Escape" : "its close box", situation);
}

// Opens the dialog, closes it without OK and checks that the position (and the game) stays.
bool cancel_settings(const Board position, int how, const char* situation) {
    HWND dialog = open_settings(situation);
    if (!dialog || !close_settings_without_game(dialog, how, situation)) {
        return false;
    }
    char what[WHAT_CAPACITY];
    snprintf(what, sizeof what, "%s: after cancelling, the board is as it was", situation);
    return check_board_stays(position, SETTLE_MS, what);
}

// The driver's board for a new game with these settings.
void set_up_board(const Settings& settings) {
    reset_board(board);
    if (settings.handicap && settings.handicap_side != NO_CHOICE && settings.corners != NO_CHOICE) {
        place_handicap_corners(board, settings.corners - IDC_CORNERS_1 + 1,
                               settings.handicap_side == IDC_HANDICAP_BLACK ? BLACK : WHITE);
    }
}

// Opens the dialog, makes the choices and presses OK; sent is when the click was posted.
bool start_new_game(const Settings& settings, double* sent, const char* situation) {
    check_told(nullptr, situation);
    HWND dialog = open_settings(situation);
    if (!dialog || !choose_settings(dialog, settings, situation)) {
        return false;
    }
    *sent = now_ms();
    if (!answer_box(dialog, IDOK, situation)) {
        return false;
    }
    set_up_board(settings);
    expect_new_game_told(board, situation);
    return true;
}

// ---- the settings dialog with the keyboard ----

// One key in the dialog: where the focus must be afterwards and which button it checks (or,
// for the check box, toggles).
struct DialogKey {
    int virtual_key;
    const char* key_name;
    int focus;
    int checks;
};

// A keyboard-only player sets every option: Tab reaches each group, the arrows move within it
// (checking as they go), Space checks or toggles. It ends on OK with CPU, 白, 後手 and a
// handicap of two corners for black.
// clang-format off
const DialogKey SETTINGS_BY_KEYBOARD[] = {
    // key      name    focus afterwards     checks
    {VK_RIGHT,  "Right", IDC_COLOUR_WHITE,    IDC_COLOUR_WHITE},
    {VK_LEFT,   "Left",  IDC_COLOUR_BLACK,    IDC_COLOUR_BLACK},
    {VK_RIGHT,  "Right", IDC_COLOUR_WHITE,    IDC_COLOUR_WHITE},
    {VK_TAB,    "Tab",   IDC_HANDICAP,        NO_CHOICE},
    {VK_SPACE,  "Space", IDC_HANDICAP,        IDC_HANDICAP},
    {VK_TAB,    "Tab",   IDC_HANDICAP_BLACK,  NO_CHOICE},
    {VK_SPACE,  "Space", IDC_HANDICAP_BLACK,  IDC_HANDICAP_BLACK},
    {VK_RIGHT,  "Right", IDC_HANDICAP_WHITE,  IDC_HANDICAP_WHITE},
    {VK_LEFT,   "Left",  IDC_HANDICAP_BLACK,  IDC_HANDICAP_BLACK},
    {VK_TAB,    "Tab",   IDC_CORNERS_1,       NO_CHOICE},
    {VK_SPACE,  "Space", IDC_CORNERS_1,       IDC_CORNERS_1},
    {VK_DOWN,   "Down",  IDC_CORNERS_2,       IDC_CORNERS_2},
    {VK_DOWN,   "Down",  IDC_CORNERS_3,       IDC_CORNERS_3},
    {VK_DOWN,   "Down",  IDC_CORNERS_4,       IDC_CORNERS_4},
    {VK_UP,     "Up",    IDC_CORNERS_3,       IDC_CORNERS_3},
    {VK_UP,     "Up",    IDC_CORNERS_2,       IDC_CORNERS_2},
    {VK_TAB,    "Tab",   IDC_VS_CPU,          NO_CHOICE},
    {VK_DOWN,   "Down",  IDC_VS_HUMAN,        IDC_VS_HUMAN},
    {VK_UP,     "Up",    IDC_VS_CPU,          IDC_VS_CPU},
    {VK_TAB,    "Tab",   IDC_FIRST,           NO_CHOICE},
    {VK_RIGHT,  "Right", IDC_SECOND,          IDC_SECOND},
    {VK_LEFT,   "Left",  IDC_FIRST,           IDC_FIRST},
    {VK_RIGHT,  "Right", IDC_SECOND,          IDC_SECOND},
    {VK_TAB,    "Tab",   IDOK,                NO_CHOICE},
};
// clang-format on
const Settings KEYBOARD_SETTINGS = {IDC_VS_CPU, IDC_COLOUR_WHITE,   IDC_SECOND,
                                    true,       IDC_HANDICAP_BLACK, IDC_CORNERS_2};

int control_row(int id) {
    for (int i = 0; i < SETTINGS_CONTROL_COUNT; i++) {
        if (SETTINGS_CONTROLS[i].id == id) {
            return i;
        }
    }
    return -1;
}

// Radio buttons are in one group when no control that starts a group lies between them.
bool same_group(int a, int b) {
    int first = control_row(a);
    int last = control_row(b);
    if (first > last) {
        int swap = first;
        first = last;
        last = swap;
    }
    for (int i = first + 1; i <= last; i++) {
        if ((SETTINGS_CONTROLS[i].style & WS_GROUP) != 0) {
            return false;
        }
    }
    return true;
}

void apply_choice(bool* checked, int id) {
    for (int i = 0; i < CHOICE_COUNT; i++) {
        if (CHOICE_BUTTONS[i] == id && id == IDC_HANDICAP) {
            checked[i] = !checked[i];
        } else if (id != IDC_HANDICAP && CHOICE_BUTTONS[i] != IDC_HANDICAP) {
            checked[i] =
                CHOICE_BUTTONS[i] == id || (checked[i] && !same_group(id, CHOICE_BUTTONS[i]));
        }
    }
}

int focused_control(HWND dialog) {
    HWND focus = keyboard_window(game.thread_id);
    return focus && GetParent(focus) == dialog ? GetDlgCtrlID(focus) & CONTROL_ID_MASK : NO_CHOICE;
}

// Polls until the focus and every button are as expected: all of a key's effects come from
// one handling of it, so the state it leaves is reached or the key did something else.
bool check_dialog_state(HWND dialog, int focus, const bool* expected, const char* what) {
    const double deadline = now_ms() + UI_TIMEOUT_MS;
    bool checked[CHOICE_COUNT];
    int saw_focus = NO_CHOICE;
    for (;;) {
        saw_focus = focused_control(dialog);
        bool readable = read_choices(dialog, checked);
        if (readable && saw_focus == focus && memcmp(checked, expected, sizeof checked) == 0) {
            return check(true, what, "", "");
        }
        if (now_ms() > deadline) {
            break;
        }
        pause_ms(POLL_MS);
    }
    char expected_text[200];
    char saw_text[200];
    char expected_state[260];
    char saw_state[260];
    describe_choices(expected, expected_text, sizeof expected_text);
    describe_choices(checked, saw_text, sizeof saw_text);
    snprintf(expected_state, sizeof expected_state, "the focus on %d, checked: %s", focus,
             expected_text);
    snprintf(saw_state, sizeof saw_state, "the focus on %d, checked: %s", saw_focus, saw_text);
    return check(false, what, expected_state, saw_state);
}

// The settings dialog from the menu's mnemonics, every option set with keys, OK with Enter.
bool start_new_game_by_keyboard(double* sent, const char* situation) {
    check_told(nullptr, situation);
    HWND dialog = open_settings(situation);
    if (!dialog) {
        return false;
    }
    bool expected[CHOICE_COUNT] = {};
    for (int id : DEFAULT_CHECKED) {
        apply_choice(expected, id);
    }
    char what[WHAT_CAPACITY];
    snprintf(what, sizeof what, "%s: the focus starts on 黒 under 色", situation);
    if (!check_dialog_state(dialog, IDC_COLOUR_BLACK, expected, what)) {
        return false;
    }
    for (const DialogKey& key : SETTINGS_BY_KEYBOARD) {
        press_key(game.thread_id, key.virtual_key);
        if (key.checks != NO_CHOICE) {
            apply_choice(expected, key.checks);
        }
        snprintf(what, sizeof what, "%s: %s brings the focus to control %d%s", situation,
                 key.key_name, key.focus, key.checks != NO_CHOICE ? " and checks it" : "");
        if (!check_dialog_state(dialog, key.focus, expected, what)) {
            return false;
        }
    }
    *sent = now_ms();
    press_key(game.thread_id, VK_RETURN);
    if (!check_closed(dialog, "Enter", situation)) {
        return false;
    }
    set_up_board(KEYBOARD_SETTINGS);
    expect_new_game_told(board, situation);
    return true;
}

// ---- moves ----

int clamp_line(int line) {
    return line < FIRST_LINE ? FIRST_LINE : (line > LAST_LINE ? LAST_LINE : line);
}

// A key on the board; the driver's model of the cursor follows it, stopping at the edges.
void press_board_key(int virtual_key) {
    press_key(game.thread_id, virtual_key);
    board_keys_used = true;
    cursor_look.look = CURSOR_ALLOWED;
    switch (virtual_key) {
        case VK_LEFT:
            cursor_column = clamp_line(cursor_column - 1);
            break;
        case VK_RIGHT:
            cursor_column = clamp_line(cursor_column + 1);
            break;
        case VK_UP:
            cursor_row = clamp_line(cursor_row - 1);
            break;
        case VK_DOWN:
            cursor_row = clamp_line(cursor_row + 1);
            break;
        default:
            break;
    }
    cursor_look.column = cursor_column;
    cursor_look.row = cursor_row;
}

void press_board_keys(int virtual_key, int times) {
    for (int i = 0; i < times; i++) {
        press_board_key(virtual_key);
    }
}

// Waits until the picture shows position with the cursor drawn where the model has it.
bool expect_cursor(const Board position, const char* situation) {
    char what[WHAT_CAPACITY];
    snprintf(what, sizeof what, "%s: the cursor shows on (column %d, row %d)", situation,
             cursor_column, cursor_row);
    cursor_look.look = CURSOR_REQUIRED;
    bool ok = wait_for_position(position, what);
    cursor_look.look = CURSOR_ALLOWED;
    return ok && check_focused_cell(cursor_column, cursor_row, situation);
}

bool move_cursor(int column, int row, const Board position, const char* situation) {
    press_board_keys(VK_RIGHT, column - cursor_column);
    press_board_keys(VK_LEFT, cursor_column - column);
    press_board_keys(VK_DOWN, row - cursor_row);
    press_board_keys(VK_UP, cursor_row - row);
    return expect_cursor(position, situation);
}

// The first keys on the board: the cursor appears on the top-left square, and the arrows stop
// at all four edges. Each run of keys ends on a square that a wrap-around would have missed.
bool check_cursor_edges(const Board position, const char* situation) {
    char what[WHAT_CAPACITY];
    snprintf(what, sizeof what, "%s, Up, Left, Right from the start", situation);
    press_board_key(VK_UP);
    press_board_key(VK_LEFT);
    press_board_key(VK_RIGHT);
    if (!expect_cursor(position, what)) {
        return false;
    }
    save_screenshot("09-keyboard-cursor");
    snprintf(what, sizeof what, "%s, eight times Right and Down, then Left and Up", situation);
    press_board_keys(VK_RIGHT, LAST_LINE);
    press_board_keys(VK_DOWN, LAST_LINE);
    press_board_key(VK_LEFT);
    press_board_key(VK_UP);
    return expect_cursor(position, what);
}

// The human's move at square by a click or, in the keyboard program, by the cursor and Space
// or Enter in turn. position: the board before it. sent: just before the deciding input.
bool input_move(int square, const Board position, double* sent, const char* situation) {
    const int column = square % BOARD_WIDTH;
    const int row = square / BOARD_WIDTH;
    if (!keyboard_play) {
        *sent = now_ms();
        post_click(game.main_window, square_centre(column), square_centre(row));
        return true;
    }
    if (!wait_for_keyboard_window(game.main_window, situation) ||
        (!board_keys_used && !check_cursor_edges(position, situation)) ||
        !move_cursor(column, row, position, situation)) {
        return false;
    }
    *sent = now_ms();
    press_board_key(space_or_enter++ % 2 == 0 ? VK_SPACE : VK_RETURN);
    return true;
}

// A move's picture has shown: the time figures, and the computer's delay judged from bounds
// that hold on any machine. timer_started_by: by when the computer's timer had certainly been
// started, NOT_KNOWN after a new game; set by the human's move.
bool judge_step_timing(const ChainStep& step, double sent, double* timer_started_by,
                       const Sighting& sighting, const char* situation) {
    if (step.tick == HUMAN_TICK) {
        record_time(&human_moves_shown, sighting.by - sent);
        // The program starts the computer's timer while it handles the move, and paints the
        // move only afterwards.
        *timer_started_by = sighting.by;
        return true;
    }
    const double earlier_ticks = COMPUTER_INTERVAL_MS * (step.tick - 1);
    // The move was on the screen by sighting.by; its turn began after sent.
    const double at_most = sighting.by - sent - earlier_ticks;
    record_time(&replies_at_most, at_most);
    char what[WHAT_CAPACITY];
    char expected[120];
    char saw[80];
    const char* since = step.tick == 1 ? "its turn began" : "the tick before";
    snprintf(what, sizeof what, "%s: the computer's move (tick %d) showed at most %.0f ms after %s",
             situation, step.tick, at_most, since);
    snprintf(expected, sizeof expected, "not before %.0f ms (about %.0f)", REPLY_EARLIEST_MS,
             COMPUTER_INTERVAL_MS);
    snprintf(saw, sizeof saw, "on the screen by %.0f ms", at_most);
    bool ok = check(at_most >= REPLY_EARLIEST_MS, what, expected, saw);
    if (*timer_started_by == NOT_KNOWN) {
        replies_not_bounded++;
        return ok;
    }
    // Not yet on the screen at sighting.after; the timer had started by timer_started_by.
    const double at_least = sighting.after - *timer_started_by - earlier_ticks;
    record_time(&replies_at_least, at_least);
    snprintf(what, sizeof what,
             "%s: the computer's move (tick %d) showed at least %.0f ms after %s", situation,
             step.tick, at_least, since);
    snprintf(expected, sizeof expected, "not after %.0f ms", REPLY_LATEST_MS);
    snprintf(saw, sizeof saw, "not on the screen at %.0f ms", at_least);
    return check(at_least <= REPLY_LATEST_MS, what, expected, saw) && ok;
}

constexpr int BOX_ANSWERED = 0;
constexpr int BOX_OF_LATER_STEP = 1;
constexpr int BOX_FAILED = 2;

// The game messages the player can answer now: any open one, or in the keyboard program the
// one whose control has the focus (focus: that control, which the keys go to).
int answerable_boxes(HWND* boxes, HWND* focus) {
    if (!keyboard_play) {
        return find_boxes(game.process_id, game.main_window, L"確認", boxes, MAX_OPEN_BOXES);
    }
    *focus = keyboard_window(game.thread_id);
    HWND root = *focus ? GetAncestor(*focus, GA_ROOT) : nullptr;
    if (!root || root == *focus || root == game.main_window ||
        GetWindow(root, GW_OWNER) != game.main_window) {
        return 0;
    }
    wchar_t class_name[TEXT_CAPACITY];
    wchar_t caption[TEXT_CAPACITY];
    window_class(root, class_name, TEXT_CAPACITY);
    window_text(root, caption, TEXT_CAPACITY);
    if (wcscmp(class_name, L"#32770") != 0 || wcscmp(caption, L"確認") != 0) {
        return 0;
    }
    boxes[0] = root;
    return 1;
}

// The first step from first to last whose message has this text and is not answered yet.
int step_with_text(const Chain& chain, const bool* answered, int first, int last,
                   const wchar_t* text) {
    for (int i = first; i <= last; i++) {
        if (!answered[i] && wcscmp(chain.steps[i].after.text, text) == 0) {
            return i;
        }
    }
    return -1;
}

bool answer_game_message(HWND box, HWND focus, const ChainStep& step, const char* result_screenshot,
                         const char* situation) {
    const int ok_only[] = {IDOK};
    bool ok = check_message_box(box, step.after.text, ok_only, 1, situation);
    if (step.after.outcome == OUTCOME_GAME_OVER && result_screenshot) {
        save_screenshot(result_screenshot);
    }
    if (step.after.outcome == OUTCOME_PASS_NOTICE && !pass_notice_saved) {
        save_screenshot("03-pass-notice");
        pass_notice_saved = true;
    }
    move_clear_of_board(box);
    if (!keyboard_play) {
        return answer_box(box, IDOK, situation) && ok;
    }
    char what[WHAT_CAPACITY];
    snprintf(what, sizeof what, "%s: the keys go to the box's OK button", situation);
    const int focus_id = GetDlgCtrlID(focus);
    ok = check(focus_id == IDOK, what, "the focus on OK", "the focus elsewhere") && ok;
    type_key(focus, VK_SPACE);
    return check_closed(box, "Space", situation) && ok;
}

// Answers one message that a step up to reached has brought. BOX_OF_LATER_STEP: the only box
// to answer belongs to a step whose move has not been seen yet.
int answer_chain_box(const Chain& chain, bool* answered, int reached, const char* result_screenshot,
                     const char* situation) {
    const double deadline = now_ms() + UI_TIMEOUT_MS;
    for (;;) {
        HWND boxes[MAX_OPEN_BOXES];
        HWND focus = nullptr;
        const int count = answerable_boxes(boxes, &focus);
        bool later = false;
        for (int b = 0; b < count; b++) {
            wchar_t text[TEXT_CAPACITY];
            message_box_text(boxes[b], text, TEXT_CAPACITY);
            const int step = step_with_text(chain, answered, 0, reached, text);
            if (step >= 0) {
                answered[step] = true;
                return answer_game_message(boxes[b], focus, chain.steps[step], result_screenshot,
                                           situation)
                           ? BOX_ANSWERED
                           : BOX_FAILED;
            }
            later =
                later || step_with_text(chain, answered, reached + 1, chain.count - 1, text) >= 0;
        }
        if (later) {
            return BOX_OF_LATER_STEP;
        }
        if (now_ms() > deadline) {
            break;
        }
        pause_ms(POLL_MS);
    }
    char expected[TEXT_CAPACITY * 3 + 80];
    char text[TEXT_CAPACITY * 3] = "";
    for (int i = 0; i <= reached; i++) {
        if (!answered[i]) {
            to_utf8(chain.steps[i].after.text, text, sizeof text);
            break;
        }
    }
    snprintf(expected, sizeof expected, "a box \"確認\" saying \"%s\"%s", text,
             keyboard_play ? " with the focus" : "");
    char saw[TEXT_CAPACITY * 10];
    HWND focus_root = GetAncestor(keyboard_window(game.thread_id), GA_ROOT);
    describe_window(
        keyboard_play ? focus_root : find_other_window(game.process_id, game.main_window), saw,
        sizeof saw);
    char what[WHAT_CAPACITY];
    snprintf(what, sizeof what, "%s: the game's message opens", situation);
    check(false, what, expected, saw);
    return BOX_FAILED;
}

// Follows what the program does by itself after an input posted at sent: every move of the
// chain must show (a later one may overtake an earlier one before a capture sees it), every
// message it brings must open and is answered, in whatever order the player can reach them.
bool observe_chain(const Chain& chain, double sent, const char* result_screenshot,
                   const char* situation) {
    const int8_t* positions[PLAYABLE_SQUARES];
    bool answered[PLAYABLE_SQUARES];
    for (int i = 0; i < chain.count; i++) {
        positions[i] = chain.steps[i].position;
        answered[i] = chain.steps[i].after.outcome == OUTCOME_GOES_ON;
    }
    int reached = -1;
    double not_before = sent;
    double timer_started_by = NOT_KNOWN;
    for (;;) {
        bool due = false;
        for (int i = 0; i <= reached; i++) {
            due = due || !answered[i];
        }
        if (!due && reached == chain.count - 1) {
            return check_told(&chain, situation);
        }
        if (due) {
            const int outcome =
                answer_chain_box(chain, answered, reached, result_screenshot, situation);
            if (outcome == BOX_FAILED) {
                return false;
            }
            if (outcome == BOX_ANSWERED) {
                continue;
            }
        }
        const int next = reached + 1;
        const ChainStep& step = chain.steps[next];
        char name[40];
        char what[WHAT_CAPACITY];
        square_name(step.square, name, sizeof name);
        snprintf(what, sizeof what, "%s: %s's move on %s shows%s", situation,
                 colour_word(step.mover), name, step.tick == HUMAN_TICK ? "" : " (the computer's)");
        Sighting sighting = {0, 0, 0, 0};
        if (!wait_for_positions(positions + next, chain.count - next, not_before, &sighting,
                                what)) {
            return false;
        }
        if (sighting.index > 0) {
            overtaken_positions += sighting.index;
            log_line("   (the %d move(s) after it had shown too before a capture saw it alone)",
                     sighting.index);
        }
        bool ok = true;
        for (int k = next; k <= next + sighting.index; k++) {
            ok = judge_step_timing(chain.steps[k], sent, &timer_started_by, sighting, situation) &&
                 ok;
        }
        if (!ok) {
            return false;
        }
        reached = next + sighting.index;
        not_before = sighting.seen_from;
        if (!check_cell_names(positions + reached, chain.count - reached, what)) {
            return false;
        }
    }
}

// Clicks that are not moves: on a disc, on an empty square that is not a legal move, and
// outside the board. Each is handled before the next is sent; then nothing may change.
bool check_clicks_ignored(int colour_to_move, const char* situation) {
    Board legal;
    memcpy(legal, board, sizeof legal);
    if (colour_to_move != NO_CHOICE) {
        mark_legal_moves(legal, colour_to_move);
    }
    int disc = 0;
    int unmarked = 0;
    for (int row = FIRST_LINE; row <= LAST_LINE; row++) {
        for (int column = FIRST_LINE; column <= LAST_LINE; column++) {
            int square = square_index(column, row);
            if (!disc && (legal[square] == BLACK || legal[square] == WHITE)) {
                disc = square;
            }
            if (!unmarked && legal[square] == EMPTY) {
                unmarked = square;
            }
        }
    }
    bool handled = send_click(game.main_window, 0, 0) &&
                   send_click(game.main_window, GRID_END + 20, GRID_END + 20);
    if (disc) {
        handled = send_click(game.main_window, square_centre(disc % BOARD_WIDTH),
                             square_centre(disc / BOARD_WIDTH)) &&
                  handled;
    }
    if (unmarked) {
        handled = send_click(game.main_window, square_centre(unmarked % BOARD_WIDTH),
                             square_centre(unmarked / BOARD_WIDTH)) &&
                  handled;
    }
    char what[WHAT_CAPACITY];
    snprintf(what, sizeof what, "%s: the program handles clicks", situation);
    check(handled, what, "each click handled", "a click was not handled in time");
    snprintf(what, sizeof what, "%s: clicks off the legal moves change nothing", situation);
    return check_nothing_happens(board, SETTLE_MS, what);
}

// Space and Enter where they play nothing: on a disc and on an empty square that is not a
// legal move. Each key is followed by an arrow; once the cursor shows moved, the key has been
// handled, and the board must be unchanged. Then nothing may follow either.
bool check_keys_ignored(int colour_to_move, const char* situation) {
    if (!wait_for_keyboard_window(game.main_window, situation)) {
        return false;
    }
    Board legal;
    memcpy(legal, board, sizeof legal);
    mark_legal_moves(legal, colour_to_move);
    struct KeyCase {
        int wanted;  // a disc (BLACK stands for either colour) or EMPTY
        int virtual_key;
        const char* name;
    };
    // clang-format off
    const KeyCase cases[] = {
        // square  key        name
        {BLACK,    VK_SPACE,  "Space on a disc"},
        {EMPTY,    VK_RETURN, "Enter on an empty square that is not a move"},
    };
    // clang-format on
    for (const KeyCase& key_case : cases) {
        int square = 0;
        for (int i = 0; i < BOARD_CELLS && !square; i++) {
            const bool disc = legal[i] == BLACK || legal[i] == WHITE;
            square = (key_case.wanted == BLACK ? disc : legal[i] == EMPTY) ? i : 0;
        }
        if (!square) {
            continue;
        }
        char what[WHAT_CAPACITY];
        snprintf(what, sizeof what, "%s: %s", situation, key_case.name);
        if (!move_cursor(square % BOARD_WIDTH, square / BOARD_WIDTH, board, what)) {
            return false;
        }
        press_board_key(key_case.virtual_key);
        press_board_key(cursor_column < LAST_LINE ? VK_RIGHT : VK_LEFT);
        snprintf(what, sizeof what, "%s: %s plays nothing", situation, key_case.name);
        if (!expect_cursor(board, what)) {
            return false;
        }
    }
    char what[WHAT_CAPACITY];
    snprintf(what, sizeof what, "%s: keys off the legal moves change nothing", situation);
    return check_nothing_happens(board, SETTLE_MS, what);
}

// Every square clicked while no game runs: nothing may change and nothing may open.
bool check_all_clicks_ignored(const char* situation) {
    bool handled = true;
    for (int row = FIRST_LINE; row <= LAST_LINE; row++) {
        for (int column = FIRST_LINE; column <= LAST_LINE; column++) {
            handled =
                send_click(game.main_window, square_centre(column), square_centre(row)) && handled;
        }
    }
    char what[WHAT_CAPACITY];
    snprintf(what, sizeof what, "%s: the program handles clicks on all 64 squares", situation);
    check(handled, what, "each click handled", "a click was not handled in time");
    snprintf(what, sizeof what, "%s: clicks on every square change nothing and open nothing",
             situation);
    return check_nothing_happens(board, SETTLE_MS, what);
}

// ---- the About box and the exit question ----

// After a request the box must ignore: once the box's thread has handled it (and whatever it
// posted in turn), the box is either still there or not; no waiting on the clock.
bool check_still_open(HWND box, const char* what) {
    const bool handled = wait_until_posted_handled(box, IDOK, UI_TIMEOUT_MS);
    if (!check(handled, what, "the request handled", "the box's thread did not get through")) {
        return false;
    }
    const bool open = IsWindow(box) && IsWindowVisible(box);
    return check(open, what, "still open", "closed");
}

bool check_about_box() {
    const char* situation = "About box";
    post_command(game.main_window, IDM_HELP_ABOUT);
    HWND box = await_box(L"情報", situation);
    if (!box) {
        return false;
    }
    save_screenshot("05-about-box");
    wchar_t text[TEXT_CAPACITY];
    message_box_text(box, text, TEXT_CAPACITY);
    bool ok = check_text(text, L"ソラクス　Version 1.0", "About box: its text");
    wchar_t button[TEXT_CAPACITY];
    window_text(GetDlgItem(box, IDOK), button, TEXT_CAPACITY);
    ok = check_text(button, L"OK", "About box: its OK button") && ok;

    HWND focus = wait_for_focus_in(box, situation);
    if (!focus) {
        return false;
    }
    ok = check_board_unfocused(situation) && ok;
    type_key(focus, VK_ESCAPE);
    bool open = check_still_open(box, "About box: Escape leaves it open");
    if (open) {
        post_system_command(box, SC_CLOSE);
        open = check_still_open(box, "About box: its close box leaves it open");
    }
    if (open) {
        ok = answer_box(box, IDOK, "About box: OK") && ok;
    }
    return ok && open;
}

void request_close(int how) {
    if (how == CLOSE_FROM_MENU && keyboard_play) {
        choose_from_menu('G', 'X', "終了 from the menu's mnemonics");
    } else if (how == CLOSE_FROM_MENU) {
        post_command(game.main_window, IDM_GAME_EXIT);
    } else {
        post_system_command(game.main_window, SC_CLOSE);
    }
}

HWND await_exit_question(int how) {
    const char* situation =
        how == CLOSE_FROM_MENU ? "終了 from the menu" : "the title bar's close box";
    request_close(how);
    HWND box = await_box(L"終了確認", situation);
    if (!box) {
        return nullptr;
    }
    const int yes_no[] = {IDYES, IDNO};
    check_message_box(box, L"終了しますか？", yes_no, 2, situation);
    if (!exit_question_saved) {
        save_screenshot("06-exit-question");
        exit_question_saved = true;
    }
    return box;
}

// Asks to close and answers No: the game must go on exactly as it was.
bool check_exit_declined(int how) {
    const char* situation = how == CLOSE_FROM_MENU ? "終了, answered No" : "close box, answered No";
    HWND box = await_exit_question(how);
    if (!box || !answer_box(box, IDNO, situation)) {
        return false;
    }
    char what[WHAT_CAPACITY];
    snprintf(what, sizeof what, "%s: the program keeps running", situation);
    bool running =
        WaitForSingleObject(game.process, 0) == WAIT_TIMEOUT && IsWindow(game.main_window);
    check(running, what, "the process and its window still there", "gone");
    snprintf(what, sizeof what, "%s: the board is as it was", situation);
    return check_board_stays(board, SETTLE_MS, what) && running;
}

// Asks to close and answers Yes (in the keyboard program with Enter on the focused Yes): the
// process must end with exit code 0.
bool check_exit_confirmed(int how) {
    const char* situation =
        how == CLOSE_FROM_MENU ? "終了, answered Yes" : "close box, answered Yes";
    check_told(nullptr, situation);
    HWND box = await_exit_question(how);
    if (!box) {
        return false;
    }
    if (keyboard_play) {
        HWND focus = wait_for_focus_in(box, situation);
        char what[WHAT_CAPACITY];
        snprintf(what, sizeof what, "%s: the keys go to the box's Yes button, the default",
                 situation);
        const bool on_yes = focus && GetDlgCtrlID(focus) == IDYES;
        if (!check(on_yes, what, "the focus on Yes", "the focus elsewhere")) {
            return false;
        }
        type_key(focus, VK_RETURN);
    } else {
        post_button_click(box, IDYES);
    }
    DWORD exit_code = 1;
    bool ended = wait_for_exit(game, EXIT_TIMEOUT_MS, &exit_code);
    char what[WHAT_CAPACITY];
    snprintf(what, sizeof what, "%s: the program ends", situation);
    if (!check(ended, what, "the process ended", "still running")) {
        return false;
    }
    snprintf(what, sizeof what, "%s: exit code", situation);
    return check_number(exit_code, 0, what) && check_kept_table_refused(situation);
}

// ---- the scenarios ----

bool start_program(const char* situation) {
    cursor_look = {CURSOR_ABSENT, FIRST_LINE, FIRST_LINE};
    cursor_column = FIRST_LINE;
    cursor_row = FIRST_LINE;
    board_keys_used = false;
    if (!check(start_game(game_exe, &game), "the game's exe starts", "CreateProcessW succeeds",
               "it failed")) {
        return false;
    }
    double deadline = now_ms() + STARTUP_TIMEOUT_MS;
    while (!game.main_window && now_ms() < deadline) {
        game.main_window = find_process_window(game.process_id, L"game1");
        pause_ms(POLL_MS * 4);
    }
    char what[WHAT_CAPACITY];
    char saw[TEXT_CAPACITY * 10];
    describe_window(find_other_window(game.process_id, nullptr), saw, sizeof saw);
    snprintf(what, sizeof what, "%s: a main window of class game1 appears", situation);
    if (!check(game.main_window != nullptr, what, "a visible window of class game1", saw)) {
        return false;
    }
    wchar_t caption[TEXT_CAPACITY];
    window_text(game.main_window, caption, TEXT_CAPACITY);
    snprintf(what, sizeof what, "%s: the title", situation);
    check_text(caption, L"ソラクス", what);
    RECT outer;
    GetWindowRect(game.main_window, &outer);
    char expected[40];
    char size[40];
    snprintf(expected, sizeof expected, "%d x %d", MAIN_WINDOW_WIDTH, MAIN_WINDOW_HEIGHT);
    snprintf(size, sizeof size, "%ld x %ld", outer.right - outer.left, outer.bottom - outer.top);
    snprintf(what, sizeof what, "%s: the window's outer size", situation);
    check(outer.right - outer.left == MAIN_WINDOW_WIDTH &&
              outer.bottom - outer.top == MAIN_WINDOW_HEIGHT,
          what, expected, size);
    reset_board(board);
    snprintf(what, sizeof what, "%s: the first picture (ground, grid, start discs)", situation);
    return wait_for_position(board, what) && open_board(board, situation);
}

// Clicks or keys off the moves, the settings dialog cancelled, the About box, exit answered No.
bool mid_game_checks(int human_colour) {
    if (keyboard_play) {
        log_line(
            "-- in the middle of the game: keys off the moves, the settings dialog "
            "cancelled with Escape");
        return check_keys_ignored(human_colour, "mid-game") &&
               cancel_settings(board, CLOSE_BY_ESCAPE, "settings dialog mid-game");
    }
    log_line(
        "-- in the middle of the game: clicks off the moves, the settings dialog cancelled, "
        "the About box, exit answered No");
    return check_clicks_ignored(human_colour, "mid-game") &&
           cancel_settings(board, CLOSE_BY_CANCEL_BUTTON, "settings dialog mid-game") &&
           check_about_box() && check_exit_declined(CLOSE_FROM_MENU) &&
           check_exit_declined(CLOSE_FROM_TITLE_BAR);
}

// Plays against the computer through the real UI until the end of the game (or, with
// stop_after > 0, until the human is to move after that many human moves). sent: when the new
// game's OK was posted. Every move is checked on the picture, every message by its text.
bool play_against_computer(int human_colour, int first_turn, uint32_t seed, double sent,
                           int stop_after, const char* situation) {
    const int computer_colour = opponent_of(human_colour);
    const char* result_screenshot = keyboard_play ? "10-keyboard-result" : "04-result";
    uint32_t generator = seed;
    int human_moves = 0;
    bool timer_absence_checked = false;
    char step[160];
    Chain chain;
    if (first_turn == computer_colour) {
        chain.count = 0;
        chain_computer_moves(&chain, computer_colour);
        snprintf(step, sizeof step, "%s, the computer's opening", situation);
        if (!observe_chain(chain, sent, result_screenshot, step)) {
            return false;
        }
        if (chain.steps[chain.count - 1].after.outcome == OUTCOME_GAME_OVER) {
            return true;
        }
    }
    for (;;) {
        if (stop_after > 0 && human_moves == stop_after) {
            return true;
        }
        if (human_moves == MID_GAME_MOVE && stop_after == 0) {
            if (!mid_game_checks(human_colour)) {
                return false;
            }
            log_line("-- the game goes on");
        }
        mark_legal_moves(board, human_colour);
        const int square = pick_human_move(&generator);
        Board before;
        memcpy(before, board, sizeof before);
        chain.count = 0;
        chain_human_move(&chain, square, human_colour, computer_colour);
        human_moves++;
        snprintf(step, sizeof step, "%s, human move %d", situation, human_moves);
        double move_sent = 0;
        if (!input_move(square, before, &move_sent, step) ||
            !observe_chain(chain, move_sent, result_screenshot, step)) {
            return false;
        }
        const AfterMove& last = chain.steps[chain.count - 1].after;
        if (last.outcome == OUTCOME_GAME_OVER) {
            return true;
        }
        if (chain.count == 1 && last.outcome == OUTCOME_PASS_NOTICE && !timer_absence_checked) {
            char what[WHAT_CAPACITY];
            snprintf(what, sizeof what, "%s: after the computer's pass the computer does not move",
                     step);
            if (!check_nothing_happens(board, SETTLE_MS, what)) {
                return false;
            }
            timer_absence_checked = true;
        }
    }
}

// A two-person game: every move is a click, whichever colour is to move.
bool play_two_person_moves(int first_turn, const int* squares, int count, const char* situation) {
    int turn = first_turn;
    char step[160];
    Chain chain;
    for (int i = 0; i < count; i++) {
        snprintf(step, sizeof step, "%s, move %d", situation, i + 1);
        Board before;
        memcpy(before, board, sizeof before);
        chain.count = 0;
        chain_human_move(&chain, squares[i], turn, TWO_PEOPLE);
        double sent = 0;
        if (!input_move(squares[i], before, &sent, step) ||
            !observe_chain(chain, sent, "08-two-person-result", step)) {
            return false;
        }
        const AfterMove& after = chain.steps[0].after;
        if (after.outcome == OUTCOME_GAME_OVER) {
            return true;
        }
        turn = after.next_turn;
    }
    return true;
}

bool check_window_sizes() {
    RECT before;
    GetClientRect(game.main_window, &before);
    SetWindowPos(game.main_window, nullptr, 0, 0, ENLARGED_WIDTH, ENLARGED_HEIGHT,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT after;
    double deadline = now_ms() + UI_TIMEOUT_MS;
    do {
        GetClientRect(game.main_window, &after);
        pause_ms(POLL_MS);
    } while (after.right <= before.right && now_ms() < deadline);
    char expected[80];
    char saw[80];
    snprintf(expected, sizeof expected, "larger than %ld x %ld", before.right, before.bottom);
    snprintf(saw, sizeof saw, "%ld x %ld", after.right, after.bottom);
    bool ok = check(after.right > before.right && after.bottom > before.bottom,
                    "enlarged window: the client area grows", expected, saw);
    ok = wait_for_position(board,
                           "enlarged window: more green, the board where it was, the same size") &&
         ok;

    post_system_command(game.main_window, SC_MAXIMIZE);
    deadline = now_ms() + UI_TIMEOUT_MS;
    while (!IsZoomed(game.main_window) && now_ms() < deadline) {
        pause_ms(POLL_MS);
    }
    GetClientRect(game.main_window, &after);
    snprintf(saw, sizeof saw, "%s, client %ld x %ld",
             IsZoomed(game.main_window) ? "maximised" : "not maximised", after.right, after.bottom);
    ok = check(IsZoomed(game.main_window) != 0, "the maximise command maximises the window",
               "maximised", saw) &&
         ok;
    ok = wait_for_position(board,
                           "maximised window: more green, the board where it was, the same size") &&
         ok;
    save_screenshot("07-maximised");
    post_system_command(game.main_window, SC_RESTORE);
    deadline = now_ms() + UI_TIMEOUT_MS;
    while (IsZoomed(game.main_window) && now_ms() < deadline) {
        pause_ms(POLL_MS);
    }
    return wait_for_position(board, "restored window: the board") && ok;
}

void log_plan(const GamePlan& plan, const char* what) {
    char result[MESSAGE_CAPACITY * 3];
    to_utf8(plan.result, result, sizeof result);
    log_line(
        "== %s (seed %u: %d human and %d computer moves, %d passes of the human, %d of the "
        "computer, ends with \"%s\")",
        what, plan.seed, plan.human_moves, plan.computer_moves, plan.passes_of_human,
        plan.passes_of_computer, result);
}

// The first program: the start, the settings dialog, a whole game against the computer (with
// the About box and the declined exit in its middle), the window size, exit from the menu.
bool first_program() {
    log_line("== start");
    if (!start_program("start")) {
        return false;
    }
    save_screenshot("01-start");
    check_no_other_window("start: no other window is open");
    if (!check_all_clicks_ignored("before any game")) {
        return false;
    }

    log_line("== the settings dialog, cancelled before any game");
    if (!cancel_settings(board, CLOSE_BY_ESCAPE, "settings dialog, Escape") ||
        !cancel_settings(board, CLOSE_BY_CLOSE_BOX, "settings dialog, close box") ||
        !check_all_clicks_ignored("after cancelling with no game")) {
        return false;
    }

    Board start;
    reset_board(start);
    GamePlan plan = plan_game(BLACK, BLACK, start);
    log_plan(plan, "a game against the computer");
    check(plan.passes_of_human > 0 || plan.passes_of_computer > 0,
          "the planned game shows a pass notice", "at least one pass", "none found");
    double sent = 0;
    const Settings defaults = {NO_CHOICE, NO_CHOICE, NO_CHOICE, false, NO_CHOICE, NO_CHOICE};
    if (!start_new_game(defaults, &sent, "new game on the defaults") ||
        !wait_for_position(board, "new game on the defaults: the start position") ||
        !play_against_computer(BLACK, BLACK, plan.seed, sent, 0, "game vs computer")) {
        return false;
    }
    log_line("== after the end");
    if (!check_all_clicks_ignored("after the end")) {
        return false;
    }
    log_line("== window size");
    check_window_sizes();
    log_line("== exit from the menu");
    check_exit_declined(CLOSE_FROM_TITLE_BAR);
    return check_exit_confirmed(CLOSE_FROM_MENU);
}

struct HandicapCase {
    int side;
    int corners;
    const char* name;
};

// One corner right after the start position (a handicap with no count places none) looks like
// a move to the screen reader's account of the board: it must not be announced.
const HandicapCase HANDICAP_CASES[] = {
    // side                corners         name
    {IDC_HANDICAP_WHITE, IDC_CORNERS_3, "handicap 白 三つ"},
    {IDC_HANDICAP_WHITE, NO_CHOICE, "handicap 白 with no count"},
    {IDC_HANDICAP_BLACK, IDC_CORNERS_1, "handicap 黒 一つ"},
    {IDC_HANDICAP_BLACK, IDC_CORNERS_4, "handicap 黒 四つ"},
    {IDC_HANDICAP_WHITE, IDC_CORNERS_2, "handicap 白 二つ"},
};

// The second program: the other ways to start, two-person games, exit from the title bar.
bool second_program() {
    log_line("== second program: the computer moves first (CPU, 黒, 後手)");
    if (!start_program("second start")) {
        return false;
    }
    double sent = 0;
    const Settings computer_first = {NO_CHOICE, NO_CHOICE, IDC_SECOND, false, NO_CHOICE, NO_CHOICE};
    if (!start_new_game(computer_first, &sent, "CPU, 黒, 後手") ||
        !play_against_computer(BLACK, WHITE, 1, sent, 2, "CPU, 黒, 後手")) {
        return false;
    }

    log_line("== two-person games with a handicap");
    bool first_case = true;
    for (const HandicapCase& handicap : HANDICAP_CASES) {
        const Settings settings = {IDC_VS_HUMAN, NO_CHOICE,     NO_CHOICE,
                                   true,         handicap.side, handicap.corners};
        char what[WHAT_CAPACITY];
        snprintf(what, sizeof what, "%s: the start position with the corner discs", handicap.name);
        if (!start_new_game(settings, &sent, handicap.name) || !wait_for_position(board, what)) {
            return false;
        }
        if (first_case) {
            // Both colours are clicked; no computer ever answers.
            int squares[2];
            uint32_t generator = 7;
            mark_legal_moves(board, BLACK);
            squares[0] = pick_human_move(&generator);
            Board saved;
            memcpy(saved, board, sizeof saved);
            play_move(board, squares[0] % BOARD_WIDTH, squares[0] / BOARD_WIDTH, BLACK);
            mark_legal_moves(board, WHITE);
            squares[1] = pick_human_move(&generator);
            memcpy(board, saved, sizeof saved);
            if (!play_two_person_moves(BLACK, squares, 2, handicap.name) ||
                !check_nothing_happens(board, SETTLE_MS,
                                       "two-person game: no computer move follows")) {
                return false;
            }
            first_case = false;
        }
    }

    log_line("== two people, 白, 先手: white moves first, to a wipe-out");
    const Settings white_first = {IDC_VS_HUMAN, IDC_COLOUR_WHITE, IDC_FIRST,
                                  false,        NO_CHOICE,        NO_CHOICE};
    int wipe_out[LONGEST_WIPE_OUT];
    int length = find_wipe_out(WHITE, LONGEST_WIPE_OUT, wipe_out);
    check(length > 0, "a wipe-out game for the white-first start is found", "a move sequence",
          "none");
    if (!start_new_game(white_first, &sent, "人間, 白, 先手") ||
        !wait_for_position(board, "人間, 白, 先手: the start position") ||
        !check_clicks_ignored(WHITE, "人間, 白, 先手: black's moves are not white's")) {
        return false;
    }
    Board black_moves;
    memcpy(black_moves, board, sizeof black_moves);
    mark_legal_moves(black_moves, BLACK);
    int black_square = 0;
    for (int i = 0; i < BOARD_CELLS && !black_square; i++) {
        black_square = black_moves[i] == MARK ? i : 0;
    }
    bool handled = send_click(game.main_window, square_centre(black_square % BOARD_WIDTH),
                              square_centre(black_square / BOARD_WIDTH));
    if (!check(handled, "人間, 白, 先手: the program handles a click on a move of black's",
               "the click handled", "not handled in time") ||
        !check_nothing_happens(board, SETTLE_MS,
                               "人間, 白, 先手: a click on a move of black's plays nothing") ||
        !play_two_person_moves(WHITE, wipe_out, length, "人間, 白, 先手") ||
        !check_all_clicks_ignored("after the wipe-out")) {
        return false;
    }
    log_line("== exit from the title bar");
    return check_exit_confirmed(CLOSE_FROM_TITLE_BAR);
}

// The third program, with the keyboard only: the menu by its mnemonics, every option of the
// settings dialog with Tab, the arrows and Space, OK with Enter, a whole game against the
// computer with the cursor keys and Space or Enter, every message answered with Space, and the
// exit with the menu's mnemonics and Enter.
bool keyboard_program() {
    log_line("== third program: the keyboard only (CPU, 白, 後手, handicap 黒 二つ)");
    keyboard_play = true;
    if (!start_program("keyboard start")) {
        return false;
    }
    Board start;
    set_up_board(KEYBOARD_SETTINGS);
    memcpy(start, board, sizeof start);
    const int human_colour = WHITE;
    GamePlan plan = plan_game(human_colour, BLACK, start);
    reset_board(board);
    double sent = 0;
    if (!start_new_game_by_keyboard(&sent, "keyboard settings")) {
        return false;
    }
    log_plan(plan, "a game with the keyboard");
    if (!play_against_computer(human_colour, BLACK, plan.seed, sent, 0, "keyboard game")) {
        return false;
    }
    log_line("== exit with the keyboard");
    return wait_for_keyboard_window(game.main_window, "after the end") &&
           check_exit_confirmed(CLOSE_FROM_MENU);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    _setmode(_fileno(stdout), _O_BINARY);
    if (argc != 3) {
        fputs("usage: sorakusu-e2e.exe GAME.exe SCREENS_FOLDER\n", stderr);
        return 2;
    }
    game_exe = argv[1];
    report_start(argv[2]);
    double started = now_ms();

    log_line("== the accessible board in this process, on a window of its own");
    check_board_accessible_in_process();
    if (!first_program()) {
        log_line("   (the first program's checks stopped at the failure above)");
    }
    finish_game_process(&game);
    if (!second_program()) {
        log_line("   (the second program's checks stopped at the failure above)");
    }
    finish_game_process(&game);
    if (!keyboard_program()) {
        log_line("   (the keyboard program's checks stopped at the failure above)");
    }
    finish_game_process(&game);

    log_time_range("human moves, on the screen at most this long after the input",
                   human_moves_shown);
    log_time_range("computer replies, on the screen at most this long after their turn began",
                   replies_at_most);
    log_time_range("computer replies, not yet on the screen this long after their turn began",
                   replies_at_least);
    log_line("computer replies after a new game, whose turn's start has no upper bound: %d",
             replies_not_bounded);
    log_line("moves overtaken by the next before a capture saw them: %d", overtaken_positions);
    log_line("%d checks, %d failed, %.1f s", checks_run(), checks_failed(),
             (now_ms() - started) / 1000.0);
    return checks_failed() == 0 ? 0 : 1;
}
