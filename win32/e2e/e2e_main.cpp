// The end-to-end driver: starts the real game under the same Wine, drives it through its window
// messages as a player does (menu commands, dialog buttons, clicks on the board, answers to
// message boxes) and checks every picture and every text against the driver's own account of
// the game, computed with the engine.
//
// Usage: sorakusu-e2e.exe GAME.exe SCREENS_FOLDER   (exit code 0 when every check passed)

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstring>
#include <cwchar>

#include "cpu/computer_player.h"
#include "rules/board.h"
#include "view/board_geometry.h"
#include "win32/e2e/board_picture.h"
#include "win32/e2e/game_access.h"
#include "win32/e2e/referee.h"
#include "win32/e2e/report.h"

namespace {

// The program's menu commands and dialog controls.
constexpr int IDM_GAME_EXIT = 40001;
constexpr int IDM_HELP_ABOUT = 40002;
constexpr int IDM_GAME_START = 40003;
constexpr int IDC_COLOUR_BLACK = 2001;
constexpr int IDC_COLOUR_WHITE = 301;
constexpr int IDC_HANDICAP = 1007;
constexpr int IDC_HANDICAP_BLACK = 1004;
constexpr int IDC_HANDICAP_WHITE = 1005;
constexpr int IDC_CORNERS_1 = 1000;
constexpr int IDC_CORNERS_2 = 1001;
constexpr int IDC_CORNERS_3 = 1002;
constexpr int IDC_CORNERS_4 = 1003;
constexpr int IDC_VS_CPU = 1012;
constexpr int IDC_VS_HUMAN = 1013;
constexpr int IDC_FIRST = 1014;
constexpr int IDC_SECOND = 1015;
constexpr int IDC_STATIC = 65535;
constexpr int NO_CHOICE = 0;

constexpr int MAIN_WINDOW_WIDTH = 540;
constexpr int MAIN_WINDOW_HEIGHT = 570;
constexpr int ENLARGED_WIDTH = 900;
constexpr int ENLARGED_HEIGHT = 800;

// Waits. None of them is an assertion: each bounds a wait for something that must happen.
constexpr int STARTUP_TIMEOUT_MS = 30000;
constexpr int UI_TIMEOUT_MS = 5000;
constexpr int EXIT_TIMEOUT_MS = 10000;
// The computer's reply comes about 700 ms after the move that handed it the turn; a reply
// before this is a fault in the program's behaviour, not a matter of machine speed.
constexpr double REPLY_EARLIEST_MS = 600;
// While the human has to pass the timer keeps running: the computer's k-th move in a row comes
// k ticks of this interval after the timer was started.
constexpr double COMPUTER_INTERVAL_MS = 700;
constexpr double REPLY_LATEST_MS = 5000;
// Long enough for a 700 ms timer to have fired: what has not happened by then does not come.
constexpr int SETTLE_MS = 1500;
// How long an About box has to close after Escape or its close box, if it (wrongly) does.
constexpr int REACTION_MS = 700;
constexpr int POLL_MS = 5;

// The human's move after which the mid-game checks run (dialog cancel, About box, exit: no).
constexpr int MID_GAME_MOVE = 3;
constexpr int LONGEST_WIPE_OUT = 10;
constexpr int BOX_CLEARANCE = 10;

constexpr int DIAGRAM_CAPACITY = 128;
constexpr int DETAIL_CAPACITY = REPORT_CAPACITY + 2 * DIAGRAM_CAPACITY + 64;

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

// Figures for the log: how long after its cause a picture showed.
struct TimeRange {
    int count;
    double earliest;
    double latest;
};
TimeRange computer_replies = {0, 0, 0};
TimeRange human_moves_shown = {0, 0, 0};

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

const char* colour_word(int colour) {
    return colour == BLACK ? "black" : "white";
}

void describe_window(HWND window, char* out, int capacity);

// What the last capture showed against what position must look like.
void describe_seen(const Board position) {
    char expected[DIAGRAM_CAPACITY];
    char saw[DIAGRAM_CAPACITY];
    static char judged[REPORT_CAPACITY];
    position_diagram(position, expected, sizeof expected);
    picture_diagram(seen, saw, sizeof saw);
    judge_board_picture(seen, position, judged);
    char window[TEXT_CAPACITY * 10];
    describe_window(find_other_window(game.process_id, game.main_window), window, sizeof window);
    snprintf(
        detail, sizeof detail,
        "%s\n     expected board:\n%s     board seen:\n%s     open besides the main window: %s",
        judged, expected, saw, window);
}

// When a picture first showed: after the start of the last capture that did not show it yet,
// and by the end of the first capture that did.
struct ShownTime {
    double after;
    double by;
};

// Polls the client area until it shows position.
bool wait_for_position(const Board position, double timeout_ms, ShownTime* shown,
                       const char* what) {
    double start = now_ms();
    double before = start;
    for (;;) {
        double capture_start = now_ms();
        bool captured = capture_client(game.main_window, &seen);
        if (captured && judge_board_picture(seen, position, nullptr) == 0) {
            if (shown) {
                shown->after = before;
                shown->by = now_ms();
            }
            return check(true, what, "", "");
        }
        before = capture_start;
        if (now_ms() - start > timeout_ms) {
            if (!captured) {
                return check(false, what, "the client area can be read", "no picture");
            }
            char expected[DIAGRAM_CAPACITY + 64];
            char board_text[DIAGRAM_CAPACITY];
            position_diagram(position, board_text, sizeof board_text);
            snprintf(expected, sizeof expected, "within %.0f ms the picture of\n%s", timeout_ms,
                     board_text);
            describe_seen(position);
            return check(false, what, expected, detail);
        }
        pause_ms(POLL_MS);
    }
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
            judge_board_picture(seen, position, nullptr) != 0) {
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
    char shown[220];
    snprintf(shown, sizeof shown, "%s (the board shows again)", what);
    return wait_for_position(position, UI_TIMEOUT_MS, nullptr, shown) &&
           check_nothing_happens(position, settle_ms, what);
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
    char what[200];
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
    char what[200];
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

bool answer_box(HWND box, int button_id, const char* situation) {
    post_button_click(box, button_id);
    bool closed = wait_until_closed(box, UI_TIMEOUT_MS);
    char what[200];
    snprintf(what, sizeof what, "%s: the box closes on its button %d", situation, button_id);
    return check(closed, what, "the box gone", "still open");
}

// A game message ("確認", OK only): waits for it, checks it, answers it.
bool expect_game_message(const wchar_t* text, const char* situation, const char* screenshot) {
    HWND box = await_box(L"確認", situation);
    if (!box) {
        return false;
    }
    const int ok_only[] = {IDOK};
    bool ok = check_message_box(box, text, ok_only, 1, situation);
    if (screenshot) {
        save_screenshot(screenshot);
    }
    move_clear_of_board(box);
    return answer_box(box, IDOK, situation) && ok;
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
        snprintf(
            expected, sizeof expected, "id %d, Button, \"%s\", %s (style 0x%08lX%s)", row.id,
            text_utf8, row.kind, static_cast<unsigned long>(row.style),
            (row.style & BS_TYPEMASK) == BS_AUTORADIOBUTTON ? ", WS_TABSTOP while checked" : "");
        if (!control) {
            ok = check(false, what, expected, "no further control") && ok;
            continue;
        }
        wchar_t class_name[TEXT_CAPACITY];
        wchar_t text[TEXT_CAPACITY];
        window_class(control, class_name, TEXT_CAPACITY);
        window_text(control, text, TEXT_CAPACITY);
        int id = GetDlgCtrlID(control) & 0xFFFF;
        LONG style = GetWindowLongW(control, GWL_STYLE);
        char class_utf8[TEXT_CAPACITY * 3];
        char saw_text_utf8[TEXT_CAPACITY * 3];
        to_utf8(class_name, class_utf8, sizeof class_utf8);
        to_utf8(text, saw_text_utf8, sizeof saw_text_utf8);
        snprintf(saw, sizeof saw, "id %d, %s, \"%s\", style 0x%08lX", id, class_utf8, saw_text_utf8,
                 static_cast<unsigned long>(style));
        // A radio button takes the tab stop of its group while it is checked.
        LONG compared = style;
        if ((row.style & BS_TYPEMASK) == BS_AUTORADIOBUTTON) {
            compared &= ~WS_TABSTOP;
        }
        bool same = id == row.id && _wcsicmp(class_name, L"Button") == 0 &&
                    wcscmp(text, row.text) == 0 && compared == row.style;
        ok = check(same, what, expected, saw) && ok;
        control = GetWindow(control, GW_HWNDNEXT);
    }
    return check(control == nullptr, "settings dialog: no further controls", "21 controls",
                 "more controls") &&
           ok;
}

bool check_default_choices(HWND dialog, const char* situation) {
    char expected[600] = "";
    char saw[600] = "";
    int expected_used = 0;
    int saw_used = 0;
    bool same = true;
    for (int id : CHOICE_BUTTONS) {
        bool should = false;
        for (int checked : DEFAULT_CHECKED) {
            should = should || checked == id;
        }
        int state = button_state(dialog, id);
        if (should) {
            expected_used +=
                snprintf(expected + expected_used,
                         sizeof expected - static_cast<size_t>(expected_used), "%d ", id);
        }
        if (state != BST_UNCHECKED) {
            saw_used += snprintf(saw + saw_used, sizeof saw - static_cast<size_t>(saw_used),
                                 state == BST_CHECKED ? "%d " : "%d(state?) ", id);
        }
        same = same && state == (should ? BST_CHECKED : BST_UNCHECKED);
    }
    char what[200];
    snprintf(what, sizeof what,
             "%s: the dialog opens with 先手, 黒 and CPU checked and nothing else", situation);
    return check(same, what, expected, saw[0] ? saw : "nothing checked");
}

// Opens the settings dialog and checks its caption, controls and default choices.
HWND open_settings(const char* situation) {
    post_command(game.main_window, IDM_GAME_START);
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
    char what[200];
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

// Presses OK; closed_at is when the click was sent.
bool confirm_settings(HWND dialog, double* closed_at, const char* situation) {
    *closed_at = now_ms();
    return answer_box(dialog, IDOK, situation);
}

bool close_settings_without_game(HWND dialog, int how, const char* situation) {
    if (how == CLOSE_BY_CANCEL_BUTTON) {
        return answer_box(dialog, IDCANCEL, situation);
    }
    if (how == CLOSE_BY_ESCAPE) {
        post_key(dialog, VK_ESCAPE);
    } else {
        post_system_command(dialog, SC_CLOSE);
    }
    bool closed = wait_until_closed(dialog, UI_TIMEOUT_MS);
    char what[200];
    snprintf(what, sizeof what, "%s: %s closes the settings dialog", situation,
             how == CLOSE_BY_ESCAPE ? "Escape" : "its close box");
    return check(closed, what, "the dialog gone", "still open");
}

// Opens the dialog, closes it without OK and checks that the position (and the game) stays.
bool cancel_settings(const Board position, int how, const char* situation) {
    HWND dialog = open_settings(situation);
    if (!dialog || !close_settings_without_game(dialog, how, situation)) {
        return false;
    }
    char what[200];
    snprintf(what, sizeof what, "%s: after cancelling, the board is as it was", situation);
    return check_board_stays(position, SETTLE_MS, what);
}

// Opens the dialog, makes the choices, presses OK and checks the new game's first picture.
bool start_new_game(const Settings& settings, double* confirmed_at, const char* situation) {
    HWND dialog = open_settings(situation);
    if (!dialog || !choose_settings(dialog, settings, situation) ||
        !confirm_settings(dialog, confirmed_at, situation)) {
        return false;
    }
    reset_board(board);
    if (settings.handicap && settings.handicap_side != NO_CHOICE && settings.corners != NO_CHOICE) {
        place_handicap_corners(board, settings.corners - IDC_CORNERS_1 + 1,
                               settings.handicap_side == IDC_HANDICAP_BLACK ? BLACK : WHITE);
    }
    return true;
}

// ---- moves ----

void square_name(int square, char* out, int capacity) {
    snprintf(out, static_cast<size_t>(capacity), "(column %d, row %d)", square % BOARD_WIDTH,
             square / BOARD_WIDTH);
}

// A person's click on square: the driver plays it on its own board too, and the picture must
// show the move before anything else happens.
bool click_move(int square, int colour, double* clicked_at, const char* situation) {
    char what[200];
    char name[40];
    square_name(square, name, sizeof name);
    play_move(board, square % BOARD_WIDTH, square / BOARD_WIDTH, colour);
    *clicked_at = now_ms();
    post_click(game.main_window, square_centre(square % BOARD_WIDTH),
               square_centre(square / BOARD_WIDTH));
    snprintf(what, sizeof what, "%s: %s's click on %s shows the move at once", situation,
             colour_word(colour), name);
    ShownTime shown = {0, 0};
    if (!wait_for_position(board, UI_TIMEOUT_MS, &shown, what)) {
        return false;
    }
    record_time(&human_moves_shown, shown.by - *clicked_at);
    return true;
}

// The computer's move: the driver computes it with the engine. timer_started is when the
// computer's timer was started (by a click or by OK) and tick how many ticks of it this move
// waits for: the picture must show it about 700 ms after the tick before it.
bool expect_computer_move(int computer_colour, double timer_started, int tick, ShownTime* shown,
                          const char* situation) {
    mark_legal_moves(board, computer_colour);
    computer_play(computer_colour);
    char what[200];
    snprintf(what, sizeof what, "%s: the computer's move (%s) appears", situation,
             colour_word(computer_colour));
    if (!wait_for_position(board, REPLY_LATEST_MS, shown, what)) {
        return false;
    }
    // From the earliest moment the move can have shown: a reply too early cannot pass unseen.
    double delay = shown->after - timer_started - COMPUTER_INTERVAL_MS * (tick - 1);
    record_time(&computer_replies, delay);
    char expected[120];
    char saw[40];
    snprintf(expected, sizeof expected, "between %.0f and %.0f ms (about 700)", REPLY_EARLIEST_MS,
             REPLY_LATEST_MS);
    snprintf(saw, sizeof saw, "%.0f ms", delay);
    if (tick == 1) {
        snprintf(what, sizeof what, "%s: the computer's move came %.0f ms after its turn began",
                 situation, delay);
    } else {
        snprintf(what, sizeof what,
                 "%s: the computer's move came %.0f ms after the tick before (%d ticks of its "
                 "timer after it was started)",
                 situation, delay, tick);
    }
    return check(delay >= REPLY_EARLIEST_MS && delay <= REPLY_LATEST_MS, what, expected, saw);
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
    char what[200];
    snprintf(what, sizeof what, "%s: the program handles clicks", situation);
    check(handled, what, "each click handled", "a click was not handled in time");
    snprintf(what, sizeof what, "%s: clicks off the legal moves change nothing", situation);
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
    char what[200];
    snprintf(what, sizeof what, "%s: the program handles clicks on all 64 squares", situation);
    check(handled, what, "each click handled", "a click was not handled in time");
    snprintf(what, sizeof what, "%s: clicks on every square change nothing and open nothing",
             situation);
    return check_nothing_happens(board, SETTLE_MS, what);
}

// ---- the About box and the exit question ----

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

    post_key(box, VK_ESCAPE);
    bool closed = wait_until_closed(box, REACTION_MS);
    ok = check(!closed, "About box: Escape leaves it open", "still open", "closed") && ok;
    if (!closed) {
        post_system_command(box, SC_CLOSE);
        closed = wait_until_closed(box, REACTION_MS);
        ok =
            check(!closed, "About box: its close box leaves it open", "still open", "closed") && ok;
    }
    if (!closed) {
        ok = answer_box(box, IDOK, "About box: OK") && ok;
    }
    return ok;
}

void request_close(int how) {
    if (how == CLOSE_FROM_MENU) {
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
    char what[200];
    snprintf(what, sizeof what, "%s: the program keeps running", situation);
    bool running =
        WaitForSingleObject(game.process, 0) == WAIT_TIMEOUT && IsWindow(game.main_window);
    check(running, what, "the process and its window still there", "gone");
    snprintf(what, sizeof what, "%s: the board is as it was", situation);
    return check_board_stays(board, SETTLE_MS, what) && running;
}

// Asks to close and answers Yes: the process must end with exit code 0.
bool check_exit_confirmed(int how) {
    const char* situation =
        how == CLOSE_FROM_MENU ? "終了, answered Yes" : "close box, answered Yes";
    HWND box = await_exit_question(how);
    if (!box) {
        return false;
    }
    post_button_click(box, IDYES);
    DWORD exit_code = 1;
    bool ended = wait_for_exit(game, EXIT_TIMEOUT_MS, &exit_code);
    char what[200];
    snprintf(what, sizeof what, "%s: the program ends", situation);
    if (!check(ended, what, "the process ended", "still running")) {
        return false;
    }
    snprintf(what, sizeof what, "%s: exit code", situation);
    return check_number(exit_code, 0, what);
}

// ---- the scenarios ----

bool start_program(const char* situation) {
    if (!check(start_game(game_exe, &game), "the game's exe starts", "CreateProcessW succeeds",
               "it failed")) {
        return false;
    }
    double deadline = now_ms() + STARTUP_TIMEOUT_MS;
    while (!game.main_window && now_ms() < deadline) {
        game.main_window = find_process_window(game.process_id, L"game1");
        pause_ms(POLL_MS * 4);
    }
    char what[200];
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
    return wait_for_position(board, UI_TIMEOUT_MS, nullptr, what);
}

// Plays against the computer through the real UI until the end of the game (or, with
// stop_after > 0, until the human is to move after that many human moves). Every move is
// checked on the picture, every pass notice and the result by its text.
bool play_against_computer(int human_colour, int first_turn, uint32_t seed, double timer_started,
                           int stop_after, const char* situation) {
    int computer_colour = opponent_of(human_colour);
    uint32_t generator = seed;
    int turn = first_turn;
    int human_moves = 0;
    int tick = 0;
    bool timer_absence_checked = false;
    char step[160];
    for (int move = 1;; move++) {
        if (turn == human_colour) {
            if (stop_after > 0 && human_moves == stop_after) {
                return true;
            }
            if (human_moves == MID_GAME_MOVE && stop_after == 0) {
                log_line(
                    "-- in the middle of the game: clicks off the moves, the settings "
                    "dialog cancelled, the About box, exit answered No");
                if (!check_clicks_ignored(human_colour, "mid-game") ||
                    !cancel_settings(board, CLOSE_BY_CANCEL_BUTTON, "settings dialog mid-game") ||
                    !check_about_box() || !check_exit_declined(CLOSE_FROM_MENU) ||
                    !check_exit_declined(CLOSE_FROM_TITLE_BAR)) {
                    return false;
                }
                log_line("-- the game goes on");
            }
            mark_legal_moves(board, human_colour);
            int square = pick_human_move(&generator);
            snprintf(step, sizeof step, "%s, move %d", situation, move);
            double clicked_at = 0;
            if (!click_move(square, human_colour, &clicked_at, step)) {
                return false;
            }
            human_moves++;
            AfterMove after = after_move(human_colour);
            if (after.outcome == OUTCOME_GAME_OVER) {
                return expect_game_message(after.text, step, "04-result");
            }
            if (after.outcome == OUTCOME_PASS_NOTICE) {
                if (!expect_game_message(after.text, step,
                                         pass_notice_saved ? nullptr : "03-pass-notice")) {
                    return false;
                }
                pass_notice_saved = true;
                if (!timer_absence_checked) {
                    char what[200];
                    snprintf(what, sizeof what,
                             "%s: after the computer's pass the computer does not move", step);
                    if (!check_nothing_happens(board, SETTLE_MS, what)) {
                        return false;
                    }
                    timer_absence_checked = true;
                }
                continue;
            }
            turn = computer_colour;
            timer_started = clicked_at;
            tick = 0;
        } else {
            snprintf(step, sizeof step, "%s, move %d", situation, move);
            ShownTime shown = {0, 0};
            tick++;
            if (!expect_computer_move(computer_colour, timer_started, tick, &shown, step)) {
                return false;
            }
            AfterMove after = after_move(computer_colour);
            if (after.outcome == OUTCOME_GAME_OVER) {
                return expect_game_message(after.text, step, "04-result");
            }
            if (after.outcome == OUTCOME_PASS_NOTICE) {
                // The computer's timer keeps running: its next move comes 700 ms after this one,
                // whether the notice has been answered or not.
                if (!expect_game_message(after.text, step,
                                         pass_notice_saved ? nullptr : "03-pass-notice")) {
                    return false;
                }
                pass_notice_saved = true;
                continue;
            }
            turn = human_colour;
        }
    }
}

// A two-person game: every move is a click, whichever colour is to move.
bool play_two_person_moves(int first_turn, const int* squares, int count, const char* situation) {
    int turn = first_turn;
    char step[160];
    for (int i = 0; i < count; i++) {
        snprintf(step, sizeof step, "%s, move %d", situation, i + 1);
        double clicked_at = 0;
        mark_legal_moves(board, turn);
        if (!click_move(squares[i], turn, &clicked_at, step)) {
            return false;
        }
        AfterMove after = after_move(turn);
        if (after.outcome == OUTCOME_GAME_OVER) {
            return expect_game_message(after.text, step, "08-two-person-result");
        }
        if (after.outcome == OUTCOME_PASS_NOTICE &&
            !expect_game_message(after.text, step, nullptr)) {
            return false;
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
    ok = wait_for_position(board, UI_TIMEOUT_MS, nullptr,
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
    ok = wait_for_position(board, UI_TIMEOUT_MS, nullptr,
                           "maximised window: more green, the board where it was, the same size") &&
         ok;
    save_screenshot("07-maximised");
    post_system_command(game.main_window, SC_RESTORE);
    deadline = now_ms() + UI_TIMEOUT_MS;
    while (IsZoomed(game.main_window) && now_ms() < deadline) {
        pause_ms(POLL_MS);
    }
    return wait_for_position(board, UI_TIMEOUT_MS, nullptr, "restored window: the board") && ok;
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

    GamePlan plan = plan_game(BLACK, BLACK);
    char result[MESSAGE_CAPACITY * 3];
    to_utf8(plan.result, result, sizeof result);
    log_line(
        "== a game against the computer (seed %u: %d human and %d computer moves, %d "
        "passes of the human, %d of the computer, ends with \"%s\")",
        plan.seed, plan.human_moves, plan.computer_moves, plan.passes_of_human,
        plan.passes_of_computer, result);
    check(plan.passes_of_human > 0 || plan.passes_of_computer > 0,
          "the planned game shows a pass notice", "at least one pass", "none found");
    double confirmed_at = 0;
    const Settings defaults = {NO_CHOICE, NO_CHOICE, NO_CHOICE, false, NO_CHOICE, NO_CHOICE};
    if (!start_new_game(defaults, &confirmed_at, "new game on the defaults") ||
        !wait_for_position(board, UI_TIMEOUT_MS, nullptr,
                           "new game on the defaults: the start position") ||
        !play_against_computer(BLACK, BLACK, plan.seed, confirmed_at, 0, "game vs computer")) {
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

const HandicapCase HANDICAP_CASES[] = {
    // side                corners         name
    {IDC_HANDICAP_WHITE, IDC_CORNERS_3, "handicap 白 三つ"},
    {IDC_HANDICAP_BLACK, IDC_CORNERS_1, "handicap 黒 一つ"},
    {IDC_HANDICAP_BLACK, IDC_CORNERS_4, "handicap 黒 四つ"},
    {IDC_HANDICAP_WHITE, IDC_CORNERS_2, "handicap 白 二つ"},
    {IDC_HANDICAP_WHITE, NO_CHOICE, "handicap 白 with no count"},
};

// The second program: the other ways to start, two-person games, exit from the title bar.
bool second_program() {
    log_line("== second program: the computer moves first (CPU, 黒, 後手)");
    if (!start_program("second start")) {
        return false;
    }
    double confirmed_at = 0;
    const Settings computer_first = {NO_CHOICE, NO_CHOICE, IDC_SECOND, false, NO_CHOICE, NO_CHOICE};
    if (!start_new_game(computer_first, &confirmed_at, "CPU, 黒, 後手") ||
        !play_against_computer(BLACK, WHITE, 1, confirmed_at, 2, "CPU, 黒, 後手")) {
        return false;
    }

    log_line("== two-person games with a handicap");
    bool first_case = true;
    for (const HandicapCase& handicap : HANDICAP_CASES) {
        const Settings settings = {IDC_VS_HUMAN, NO_CHOICE,     NO_CHOICE,
                                   true,         handicap.side, handicap.corners};
        char what[200];
        snprintf(what, sizeof what, "%s: the start position with the corner discs", handicap.name);
        if (!start_new_game(settings, &confirmed_at, handicap.name) ||
            !wait_for_position(board, UI_TIMEOUT_MS, nullptr, what)) {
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
    if (!start_new_game(white_first, &confirmed_at, "人間, 白, 先手") ||
        !wait_for_position(board, UI_TIMEOUT_MS, nullptr, "人間, 白, 先手: the start position") ||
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

    if (!first_program()) {
        log_line("   (the first program's checks stopped at the failure above)");
    }
    finish_game_process(&game);
    if (!second_program()) {
        log_line("   (the second program's checks stopped at the failure above)");
    }
    finish_game_process(&game);

    if (human_moves_shown.count > 0) {
        log_line("human moves: %d, shown %.0f to %.0f ms after the click", human_moves_shown.count,
                 human_moves_shown.earliest, human_moves_shown.latest);
    }
    if (computer_replies.count > 0) {
        log_line("computer replies: %d, %.0f to %.0f ms after the turn began",
                 computer_replies.count, computer_replies.earliest, computer_replies.latest);
    }
    log_line("%d checks, %d failed, %.1f s", checks_run(), checks_failed(),
             (now_ms() - started) / 1000.0);
    return checks_failed() == 0 ? 0 : 1;
}
