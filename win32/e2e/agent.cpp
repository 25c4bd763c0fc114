// The Windows program's driver for the end-to-end suite: a console program that runs beside the
// game under the same Wine and answers the suite's verbs (e2e/protocol.md) over its standard
// input and output, one JSON line each way: input posted in order with the game's other
// messages, pixels copied with exact times, the boxes, their controls and the menu read from
// the game's windows, the board as a screen reader finds it. It judges nothing: the suite does.
// Besides, it has the Windows program's own verbs for the checks only this platform makes
// (e2e/platform/windows.py): the windows' raw states, maximising, the test build's failures to
// start, the accessible board's own check and the exit confirmed while a screen reader reads
// the board (sorakusu-exit-check.exe, beside the accessible board's check).
//
// Keys are posted as the keyboard's messages to the game thread's focus window, as clicks are
// posted to the main window: posted messages reach the window they are meant for whatever X
// thinks has the focus, and keep their order with each other, which the suite relies on.
//
// Usage: sorakusu-e2e-agent.exe GAME.exe [--start-failures TEST_BUILD.exe]
//            [--accessible-check ACCESSIBLE_CHECK.exe]

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <string>
#include <vector>

#include <oleacc.h>
#include "win32/e2e/game_access.h"
#include "win32/e2e/json_line.h"

#include "win32/e2e/board_reader.h"
#include "win32/win32_program.h"

namespace {

constexpr int STARTUP_TIMEOUT_MS = 60000;
constexpr int UI_TIMEOUT_MS = 30000;
constexpr int EXIT_TIMEOUT_MS = 30000;
// A box over the board is moved this far right of the main window.
constexpr int BOX_CLEARANCE = 10;
// A DIALOG template holds 16-bit control ids: IDC_STATIC comes back as 0xFFFF.
constexpr int CONTROL_ID_MASK = 0xFFFF;
constexpr int TEXT_CAPACITY = 256;

struct KeyName {
    const char* name;
    int virtual_key;
};
// clang-format off
const KeyName KEY_NAMES[] = {
    // X keysym  virtual key
    {"Left",     VK_LEFT},
    {"Right",    VK_RIGHT},
    {"Up",       VK_UP},
    {"Down",     VK_DOWN},
    {"space",    VK_SPACE},
    {"Return",   VK_RETURN},
    {"Escape",   VK_ESCAPE},
    {"Tab",      VK_TAB},
};
// clang-format on

std::wstring game_exe;
std::wstring start_failures_exe;  // the test build that fails its start on request
std::wstring accessible_check_exe;
GameProcess game;
// The screen density the game was started at (the start option "dpi"), which Wine sizes its
// frame and menu bar for, and the screen's pixels per board-area pixel: dpi / 96 from the start,
// the new density's after a WM_DPICHANGED (which changes what the game draws only).
int game_dpi = USER_DEFAULT_SCREEN_DPI;
double game_scale = 1.0;
std::vector<unsigned char> last_board;
double last_checked = -1;

std::string fail(const std::string& why) {
    return object({{"error", quote(why)}});
}

// ---- what the agent reads of a window ----

std::string window_id(HWND window) {
    char text[32];
    snprintf(text, sizeof text, "%llx",
             static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)));
    return text;
}

// The game's windows other than its main window, with or without its menus, the top first.
std::vector<HWND> boxes(bool with_menus = false) {
    std::vector<HWND> found;
    for (HWND window : process_windows(game.process_id, with_menus)) {
        if (window != game.main_window) {
            found.push_back(window);
        }
    }
    return found;
}

HWND box_of(const std::string& id) {
    for (HWND box : boxes()) {
        if (window_id(box) == id) {
            return box;
        }
    }
    return nullptr;
}

LONG style_of(HWND window) {
    return GetWindowLongW(window, GWL_STYLE);
}

std::vector<HWND> children(HWND box) {
    std::vector<HWND> found;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        found.push_back(child);
    }
    return found;
}

RECT rect_of(HWND window) {
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect;
}

std::string place(const RECT& rect) {
    return list({number(rect.left), number(rect.top), number(rect.right - rect.left),
                 number(rect.bottom - rect.top)});
}

DWORD_PTR ask(HWND window, UINT message) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, message, 0, 0, SMTO_NORMAL, MESSAGE_TIMEOUT_MS, &result);
    return result;
}

// ---- the board as a screen reader finds it (through Active Accessibility) ----

bool reader_open = false;
std::vector<std::string> announcements;  // since the suite last asked
std::vector<std::string> renamed;        // the squares of the cells renamed since the last one

// Takes the events the game raised since the last call: each announcement's text is read at
// once, before a later move can replace it. An announcement carries the cells renamed before
// it: the game renames the cells a redraw changed, then tells the move.
void hear_board() {
    static BoardEvent events[BOARD_EVENT_CAPACITY];
    const int count = reader_open ? take_board_events(events, BOARD_EVENT_CAPACITY) : 0;
    for (int i = 0; i < count; i++) {
        const int cell = events[i].cell;
        if (events[i].kind == CELL_RENAMED && cell >= 0) {
            renamed.push_back(list({number(cell_column(cell)), number(cell_row(cell))}));
        }
        if (events[i].kind != MOVE_ANNOUNCED) {
            continue;
        }
        char text[CELL_TEXT_CAPACITY] = "";
        if (read_announcement(text, sizeof text) == S_OK) {
            announcements.push_back(object({{"text", quote(std::string(text))},
                                            {"time", number(now_ms())},
                                            {"renamed", list(renamed)}}));
        }
        renamed.clear();
    }
}

std::vector<std::string> cell_names(BoardReading* reading) {
    std::vector<std::string> names;
    if (SUCCEEDED(read_cell_names(reading))) {
        for (const char* name : reading->cell_names) {
            names.push_back(quote(std::string(name)));
        }
    }
    return names;
}

std::string verb_cells(const Json&) {
    BoardReading reading = {};
    return object({{"cells", list(cell_names(&reading))}});
}

std::string verb_focused_cell(const Json&) {
    BoardReading reading = {};
    const std::vector<std::string> names = cell_names(&reading);
    const bool read = SUCCEEDED(read_focus(&reading));
    auto name_of = [&](int cell) {
        return read && cell >= 0 && static_cast<size_t>(cell) < names.size()
                   ? names[static_cast<size_t>(cell)]
                   : std::string("null");
    };
    return object(
        {{"cell", name_of(reading.focused_cell)}, {"selected", name_of(reading.selected_cell)}});
}

std::string verb_announcements(const Json&) {
    hear_board();
    const std::string told = list(announcements);
    announcements.clear();
    return object({{"announcements", told}});
}

// MSAA has no rows and columns: a table of 64 cells given row by row is the 8 x 8 board. The
// rest is for the Windows driver's own checks: the table's name, its cells' role, the focused
// and the selected cell.
std::string verb_table(const Json&) {
    BoardReading reading = {};
    const HRESULT result = read_board(&reading);
    const bool whole = SUCCEEDED(result) && reading.child_count == PLAYABLE_SQUARES;
    int cells = 0;
    for (int cell = 0; whole && cell < PLAYABLE_SQUARES; cell++) {
        cells += reading.cell_roles[cell] == ROLE_SYSTEM_CELL;
    }
    return object({{"role", reading.role == ROLE_SYSTEM_TABLE ? quote(std::string("table"))
                                                              : number(reading.role)},
                   {"rows", whole ? number(BOARD_SIDE) : "null"},
                   {"columns", whole ? number(BOARD_SIDE) : "null"},
                   {"children", number(reading.child_count)},
                   {"name", quote(std::string(reading.name))},
                   {"cells", number(cells)},
                   {"focused", number(reading.focused_cell)},
                   {"selected", number(reading.selected_cell)}});
}

// ---- the verbs ----

double argument(const Json& request, size_t index) {
    return index < request.items.size() ? request.items[index].number : 0;
}

std::string text_argument(const Json& request, size_t index) {
    return index < request.items.size() ? request.items[index].text : "";
}

std::string verb_hello(const Json&);

std::string verb_stop(const Json&) {
    if (game.process) {
        if (WaitForSingleObject(game.process, 0) == WAIT_TIMEOUT) {
            TerminateProcess(game.process, 1);
            WaitForSingleObject(game.process, MESSAGE_TIMEOUT_MS);
        }
        CloseHandle(game.process);
    }
    game = GameProcess();
    close_board_reader();
    reader_open = false;
    return object({{"stopped", "true"}});
}

// An option of the start's object, or nullptr.
const Json* option(const Json& request, const char* name) {
    if (request.items.size() < 2 || request.items[1].kind != Json::OBJECT) {
        return nullptr;
    }
    const std::vector<Json>& members = request.items[1].items;
    for (size_t i = 0; i + 1 < members.size(); i += 2) {
        if (members[i].text == name) {
            return &members[i + 1];
        }
    }
    return nullptr;
}

bool ended(HANDLE process) {
    return WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
}

// The screen's density for the programs started from now on: Windows' LogPixels, which Wine
// reads as each program starts (win32/wine-prefix --dpi sets the same value from outside).
bool set_screen_dpi(int dpi) {
    static int set = 0;
    if (dpi == set) {
        return true;
    }
    HKEY desktop = nullptr;
    const DWORD value = static_cast<DWORD>(dpi);
    const bool done =
        RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0, KEY_SET_VALUE,
                        nullptr, &desktop, nullptr) == ERROR_SUCCESS &&
        RegSetValueExW(desktop, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                       sizeof value) == ERROR_SUCCESS;
    if (desktop) {
        RegCloseKey(desktop);
    }
    set = done ? dpi : 0;
    return done;
}

// A board-area point in the game's client pixels: the pixel that holds the board pixel's centre.
int to_client(double v) {
    return static_cast<int>((v + 0.5) * game_scale);
}

int to_board_area(LONG client) {
    return static_cast<int>(client / game_scale + 0.5);
}

int menu_bar_height() {
    return GetSystemMetricsForDpi(SM_CYMENU, static_cast<UINT>(game_dpi));
}

// {"start_failure": STEP} starts the test build made to fail that step of its start ("none":
// no failure); {"dpi": DPI} on a screen of that density (96 otherwise). The reply comes once
// its first window shows, the main window or not, or once it has ended.
std::string verb_start(const Json& request) {
    if (game.process && !ended(game.process)) {
        return fail("a game is already running");
    }
    verb_stop(request);
    const Json* dpi = option(request, "dpi");
    game_dpi = dpi ? static_cast<int>(dpi->number) : USER_DEFAULT_SCREEN_DPI;
    game_scale = static_cast<double>(game_dpi) / USER_DEFAULT_SCREEN_DPI;
    if (!set_screen_dpi(game_dpi)) {
        return fail("the screen's density cannot be set");
    }
    const Json* failure = option(request, "start_failure");
    if (failure && start_failures_exe.empty()) {
        return object({{"unsupported", quote(std::string("no test build beside the program"))}});
    }
    const double started = now_ms();
    if (!start_game(failure ? start_failures_exe : game_exe,
                    failure && failure->text != "none" ? to_utf16(failure->text) : L"", &game)) {
        return fail("the game's exe did not start");
    }
    last_board.clear();
    last_checked = -1;
    wait_until(
        [] {
            const std::vector<HWND> windows = process_windows(game.process_id, false);
            for (HWND window : windows) {
                game.main_window =
                    window_class(window) == MAIN_WINDOW_CLASS ? window : game.main_window;
            }
            return game.main_window || !windows.empty() || ended(game.process);
        },
        STARTUP_TIMEOUT_MS);
    if (!game.main_window && failure) {
        return object({{"started", number(started)}, {"title", "null"}, {"board_area", "null"}});
    }
    if (!game.main_window) {
        return fail("no visible window of class game1 appeared");
    }
    reader_open = SUCCEEDED(open_board_reader(game.main_window));
    announcements.clear();
    RECT client = {};
    GetClientRect(game.main_window, &client);
    return object({{"started", number(started)},
                   {"title", quote(window_text(game.main_window))},
                   {"board_area", list({number(to_board_area(client.right)),
                                        number(to_board_area(client.bottom))})},
                   {"scale", number(game_scale)}});
}

std::string verb_exit_status(const Json& request) {
    DWORD code = 0;
    const bool ended =
        game.process &&
        WaitForSingleObject(game.process, static_cast<DWORD>(argument(request, 1))) ==
            WAIT_OBJECT_0 &&
        GetExitCodeProcess(game.process, &code);
    return object({{"ended", truth(ended)}, {"code", ended ? number(code) : "null"}});
}

std::string verb_now(const Json&) {
    return object({{"now", number(now_ms())}});
}

// Moves every box that covers the board to the right of the main window, as a player drags it
// aside to see the board behind it.
void clear_board() {
    const RECT main = rect_of(game.main_window);
    for (HWND box : boxes()) {
        const RECT at = rect_of(box);
        if (at.left < main.right && at.right > main.left && at.top < main.bottom &&
            at.bottom > main.top) {
            SetWindowPos(box, nullptr, main.right + BOX_CLEARANCE, at.top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
}

std::string verb_board(const Json& request) {
    const int width = static_cast<int>(argument(request, 1));
    const int height = static_cast<int>(argument(request, 2));
    const double deadline = now_ms() + argument(request, 3);
    std::vector<unsigned char> pixels;
    double start = 0;
    double end = 0;
    bool read = true;
    const bool changed = wait_until(
        [&] {
            clear_board();
            POINT origin = {0, 0};
            ClientToScreen(game.main_window, &origin);
            read = capture({origin.x, origin.y, origin.x + width, origin.y + height}, &pixels,
                           &start, &end);
            if (!read || pixels != last_board) {
                return true;
            }
            last_checked = start;
            hear_board();
            return false;
        },
        deadline - now_ms());
    if (!read) {
        return fail("the board cannot be read");
    }
    if (!changed) {
        return object({{"same", "true"}, {"checked", number(start)}});
    }
    const double before = last_checked;
    last_board.swap(pixels);
    last_checked = start;
    return object({{"width", number(width)},
                   {"height", number(height)},
                   {"before", before < 0 ? "null" : number(before)},
                   {"start", number(start)},
                   {"end", number(end)},
                   {"pixels", base64(last_board)}});
}

std::string verb_click(const Json& request) {
    const int x = to_client(argument(request, 1));
    const int y = to_client(argument(request, 2));
    const double sent = now_ms();
    if (argument(request, 3) == 0) {
        post_click(game.main_window, x, y);
        return object({{"sent", number(sent)}, {"handled", "null"}});
    }
    if (!send_click(game.main_window, x, y)) {
        return fail("the click was not handled in time");
    }
    return object({{"sent", number(sent)}, {"handled", number(now_ms())}});
}

std::string verb_resize(const Json& request) {
    const int width = static_cast<int>(argument(request, 1) * game_scale + 0.5);
    const int height = static_cast<int>(argument(request, 2) * game_scale + 0.5);
    RECT client = {};
    GetClientRect(game.main_window, &client);
    const RECT outer = rect_of(game.main_window);
    SetWindowPos(game.main_window, nullptr, 0, 0, outer.right - outer.left + width - client.right,
                 outer.bottom - outer.top + height - client.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    wait_until(
        [&] {
            return !GetClientRect(game.main_window, &client) ||
                   (client.right >= width && client.bottom >= height);
        },
        UI_TIMEOUT_MS);
    return object({{"board_area", list({number(to_board_area(client.right)),
                                        number(to_board_area(client.bottom))})}});
}

int virtual_key_of(const std::string& name) {
    for (const KeyName& key : KEY_NAMES) {
        if (name == key.name) {
            return key.virtual_key;
        }
    }
    return name.size() == 1 && name[0] >= 'a' && name[0] <= 'z' ? name[0] - 'a' + 'A' : 0;
}

// After input to a box: a time by which its thread had handled it, when asked to wait.
std::string handled(HWND window, bool wait) {
    HWND root = window ? GetAncestor(window, GA_ROOT) : nullptr;
    const bool box = root && root != game.main_window;
    return wait && box && wait_until_posted_handled(root) ? number(now_ms()) : "null";
}

std::string verb_key(const Json& request) {
    const int virtual_key = virtual_key_of(text_argument(request, 1));
    if (!virtual_key) {
        return fail("no such key: " + text_argument(request, 1));
    }
    bool alt = false;
    for (const Json& modifier :
         request.items.size() > 2 ? request.items[2].items : std::vector<Json>()) {
        alt = alt || modifier.text == "alt";
    }
    HWND window = keyboard_window(game.thread_id);
    const double sent = now_ms();
    post_key(window, virtual_key, alt);
    return object(
        {{"sent", number(sent)}, {"handled", handled(window, argument(request, 3) != 0)}});
}

// The visible top-level windows of the game other than the main window (with true as the
// argument its menus too), the top one first; the main window's state; where the keys go.
std::string verb_windows(const Json& request) {
    std::vector<std::string> windows;
    for (HWND window : boxes(argument(request, 1) != 0)) {
        windows.push_back(
            object({{"id", quote(window_id(window))},
                    {"class", quote(window_class(window))},
                    {"title", quote(window_text(window))},
                    {"owner_is_main", truth(GetWindow(window, GW_OWNER) == game.main_window)},
                    {"rect", place(rect_of(window))}}));
    }
    RECT client = {};
    POINT origin = {0, 0};
    GetClientRect(game.main_window, &client);
    ClientToScreen(game.main_window, &origin);
    const RECT outer = rect_of(game.main_window);
    HWND focus = keyboard_window(game.thread_id);
    HWND root = focus ? GetAncestor(focus, GA_ROOT) : nullptr;
    const std::string main = object(
        {{"class", quote(window_class(game.main_window))},
         {"enabled", truth(IsWindowEnabled(game.main_window))},
         {"outer", list({number(outer.right - outer.left), number(outer.bottom - outer.top)})},
         {"client",
          list({number(origin.x), number(origin.y), number(client.right), number(client.bottom)})},
         {"menu_height", number(menu_bar_height())},
         {"screen",
          list({number(GetSystemMetrics(SM_CXSCREEN)), number(GetSystemMetrics(SM_CYSCREEN))})},
         {"zoomed", truth(IsZoomed(game.main_window))}});
    const std::string keys = object(
        {{"hwnd", focus ? quote(window_id(focus)) : "null"},
         {"root", !root ? "null" : quote(root == game.main_window ? "main" : window_id(root))},
         {"control", number(focus && focus != root ? GetDlgCtrlID(focus) & CONTROL_ID_MASK : -1)}});
    return object({{"windows", list(windows)}, {"main", main}, {"focus", keys}});
}

// A box's children in template (z) order, as they are: id, class, text, style, place, state.
std::string verb_children(const Json& request) {
    HWND box = box_of(text_argument(request, 1));
    if (!box) {
        return fail("no box " + text_argument(request, 1));
    }
    std::vector<std::string> found;
    for (HWND child : children(box)) {
        const bool icon = window_class(child) == L"Static" &&
                          (style_of(child) & SS_TYPEMASK) == SS_ICON &&
                          ask(child, STM_GETICON) != 0;
        found.push_back(object({{"hwnd", quote(window_id(child))},
                                {"id", number(GetDlgCtrlID(child) & CONTROL_ID_MASK)},
                                {"class", quote(window_class(child))},
                                {"text", quote(window_text(child))},
                                {"style", number(static_cast<unsigned long>(style_of(child)))},
                                {"rect", place(rect_of(child))},
                                {"visible", truth(IsWindowVisible(child))},
                                {"enabled", truth(IsWindowEnabled(child))},
                                {"checked", truth(window_class(child) == L"Button" &&
                                                  ask(child, BM_GETCHECK) == BST_CHECKED)},
                                {"icon", truth(icon)}}));
    }
    DWORD_PTR defid = ask(box, DM_GETDEFID);
    HWND focus = keyboard_window(game.thread_id);
    return object({{"children", list(found)},
                   {"default", number(HIWORD(defid) == DC_HASDEFID ? LOWORD(defid) : -1)},
                   {"focus", focus ? quote(window_id(focus)) : "null"}});
}

// The screen's pixels of a rectangle, once.
std::string pixels_of(const RECT& area) {
    std::vector<unsigned char> rgb;
    double before = 0;
    double after = 0;
    if (!capture(area, &rgb, &before, &after)) {
        return fail("the screen cannot be read there");
    }
    return object({{"width", number(area.right - area.left)},
                   {"height", number(area.bottom - area.top)},
                   {"pixels", base64(rgb)}});
}

RECT client_on_screen() {
    RECT client = {};
    GetClientRect(game.main_window, &client);
    POINT origin = {0, 0};
    ClientToScreen(game.main_window, &origin);
    return {origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
}

std::string verb_board_area(const Json&) {
    return pixels_of(client_on_screen());
}

std::string verb_screenshot(const Json&) {
    return pixels_of({0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
}

std::string verb_close(const Json& request) {
    const bool of_box = request.items.size() > 1 && request.items[1].kind == Json::STRING;
    HWND window = of_box ? box_of(request.items[1].text) : game.main_window;
    if (!window) {
        return fail("no box " + request.items[1].text);
    }
    const double sent = now_ms();
    PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    return object(
        {{"sent", number(sent)}, {"handled", handled(window, argument(request, 2) != 0)}});
}

// ---- boxes and their controls, as the suite names them ----

// A text as shown, its mnemonic's ampersand dropped, and the mnemonic letter in lower case.
std::wstring shown(const std::wstring& text) {
    std::wstring out;
    for (wchar_t c : text) {
        if (c != L'&') {
            out += c;
        }
    }
    return out;
}

std::string mnemonic(const std::wstring& text) {
    const size_t at = text.find(L'&');
    return at + 1 < text.size() ? to_utf8(std::wstring(1, towlower(text[at + 1]))) : "";
}

struct Control {
    HWND window = nullptr;
    int id = 0;
    std::wstring class_name, text, label, frame, name;  // name: "frame/label", or the label
    LONG style = 0;
    RECT rect = {};
    const char* kind = nullptr;  // radio, check, button, frame; none for other children
    bool visible = false, enabled = false, checked = false, icon = false, is_default = false;
    size_t group = 0;  // its radio group among the box's
};

struct Box {
    std::vector<Control> controls;                 // in template (z) order
    std::vector<std::vector<std::string>> groups;  // the radio groups, by the buttons' names
    HWND focus = nullptr;
};

const char* kind_of(const std::wstring& class_name, LONG style) {
    if (class_name != L"Button") {
        return nullptr;
    }
    switch (style & BS_TYPEMASK) {
        case BS_PUSHBUTTON:
        case BS_DEFPUSHBUTTON:
            return "button";
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
            return "check";
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return "radio";
        case BS_GROUPBOX:
            return "frame";
        default:
            return nullptr;
    }
}

bool inside(const RECT& inner, const RECT& outer) {
    return !EqualRect(&inner, &outer) && inner.left >= outer.left && inner.top >= outer.top &&
           inner.right <= outer.right && inner.bottom <= outer.bottom;
}

LONG area_of(const RECT& rect) {
    return (rect.right - rect.left) * (rect.bottom - rect.top);
}

// A box's children as a player meets them: each in the innermost frame around it, the radio
// groups from one button that starts a group (WS_GROUP) to the next, the default button the
// one of default style, else the dialog's default id.
Box read_box(HWND window) {
    Box box;
    const DWORD_PTR defid = ask(window, DM_GETDEFID);
    int default_id = HIWORD(defid) == DC_HASDEFID ? LOWORD(defid) : -1;
    bool default_styled = false;
    for (HWND child : children(window)) {
        Control control;
        control.window = child;
        control.id = GetDlgCtrlID(child) & CONTROL_ID_MASK;
        control.class_name = window_class(child);
        control.text = window_text(child);
        control.label = shown(control.text);
        control.style = style_of(child);
        control.rect = rect_of(child);
        control.kind = kind_of(control.class_name, control.style);
        control.visible = IsWindowVisible(child) != 0;
        control.enabled = IsWindowEnabled(child) != 0;
        control.checked = control.class_name == L"Button" && ask(child, BM_GETCHECK) == BST_CHECKED;
        control.icon = control.class_name == L"Static" &&
                       (control.style & SS_TYPEMASK) == SS_ICON && ask(child, STM_GETICON) != 0;
        if (!default_styled && control.kind && (control.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
            default_id = control.id;
            default_styled = true;
        }
        box.controls.push_back(control);
    }
    box.groups.emplace_back();
    for (Control& control : box.controls) {
        const Control* frame = nullptr;
        for (const Control& candidate : box.controls) {
            if (candidate.kind && std::string(candidate.kind) == "frame" &&
                &candidate != &control && inside(control.rect, candidate.rect) &&
                (!frame || area_of(candidate.rect) < area_of(frame->rect))) {
                frame = &candidate;
            }
        }
        control.frame = frame ? frame->label : L"";
        control.name = frame ? frame->label + L"/" + control.label : control.label;
        control.is_default =
            control.kind && std::string(control.kind) == "button" && control.id == default_id;
        if (control.style & WS_GROUP) {
            box.groups.emplace_back();
        }
        if (control.kind && std::string(control.kind) == "radio") {
            box.groups.back().push_back(quote(control.name));
            control.group = box.groups.size() - 1;
        }
    }
    box.focus = keyboard_window(game.thread_id);
    return box;
}

bool is(const Control& control, const char* kind) {
    return control.kind && std::string(control.kind) == kind;
}

std::string verb_boxes(const Json&) {
    std::vector<std::string> found;
    for (HWND window : boxes()) {
        const Box box = read_box(window);
        std::vector<const Control*> buttons;
        std::vector<std::string> texts;
        bool icon = false;
        for (const Control& control : box.controls) {
            if (!control.visible) {
                continue;
            }
            icon = icon || control.icon;
            if (is(control, "button")) {
                buttons.push_back(&control);
            }
            if (control.class_name == L"Static" && !control.text.empty() &&
                (control.style & SS_TYPEMASK) != SS_ICON) {
                texts.push_back(quote(control.text));
            }
        }
        std::stable_sort(buttons.begin(), buttons.end(), [](const Control* a, const Control* b) {
            return a->rect.left < b->rect.left;
        });
        std::vector<std::string> described;
        for (const Control* button : buttons) {
            described.push_back(object({{"name", quote(button->label)},
                                        {"default", truth(button->is_default)},
                                        {"focused", truth(button->window == box.focus)}}));
        }
        const bool modal = game.main_window && GetWindow(window, GW_OWNER) == game.main_window &&
                           !IsWindowEnabled(game.main_window);
        found.push_back(object({{"id", quote(window_id(window))},
                                {"title", quote(window_text(window))},
                                {"texts", list(texts)},
                                {"buttons", list(described)},
                                {"icon", truth(icon)},
                                {"modal", truth(modal)},
                                {"place", place(rect_of(window))}}));
    }
    return object({{"boxes", list(found)}});
}

std::string verb_controls(const Json& request) {
    HWND window = box_of(text_argument(request, 1));
    if (!window) {
        return fail("no box " + text_argument(request, 1));
    }
    const Box box = read_box(window);
    std::vector<std::string> found;
    for (const Control& control : box.controls) {
        if (!control.kind || !control.visible) {
            continue;
        }
        found.push_back(
            object({{"id", quote(control.name)},
                    {"kind", quote(std::string(control.kind))},
                    {"label", quote(control.label)},
                    {"frame", control.frame.empty() ? "null" : quote(control.frame)},
                    {"group", is(control, "radio") ? list(box.groups[control.group]) : list({})},
                    {"checked", truth(control.checked)},
                    {"enabled", truth(control.enabled)},
                    {"focused", truth(control.window == box.focus)},
                    {"default", truth(control.is_default)},
                    {"place", place(control.rect)}}));
    }
    return object({{"controls", list(found)}});
}

// A control clicked as the mouse clicks it (BM_CLICK, posted: a button that closes its box
// returns nothing).
std::string verb_click_control(const Json& request) {
    HWND window = box_of(text_argument(request, 1));
    if (!window) {
        return fail("no box " + text_argument(request, 1));
    }
    for (const Control& control : read_box(window).controls) {
        if (control.kind && to_utf8(control.name) == text_argument(request, 2)) {
            const double sent = now_ms();
            PostMessageW(control.window, BM_CLICK, 0, 0);
            return object({{"sent", number(sent)}});
        }
    }
    return fail("no control " + text_argument(request, 2) + " in box " + text_argument(request, 1));
}

// ---- the menu: Wine keeps menus in the process that made them, so their texts come from the
// game's resource "MENU" (which its window class shows) and their places from the screen, the
// runs of text drawn in the menu bar and in the open popup ----

constexpr int MENU_MARGIN = 3;     // pixels between a menu's edge and its text
constexpr int MENU_TITLE_GAP = 8;  // more blank pixels than this part two titles
constexpr int MENU_ITEM_GAP = 3;   // and two items

struct Menu {
    std::wstring text;
    std::vector<std::wstring> items;
};

std::vector<Menu> menus() {
    static HMENU bar = nullptr;
    if (!bar) {
        HMODULE module = LoadLibraryExW(game_exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        bar = module ? LoadMenuW(module, L"MENU") : nullptr;
    }
    auto text = [](HMENU menu, int position) {
        wchar_t got[TEXT_CAPACITY] = L"";
        GetMenuStringW(menu, static_cast<UINT>(position), got, TEXT_CAPACITY, MF_BYPOSITION);
        return std::wstring(got);
    };
    std::vector<Menu> found;
    for (int i = 0; bar && i < GetMenuItemCount(bar); i++) {
        Menu menu = {text(bar, i), {}};
        for (int k = 0; k < GetMenuItemCount(GetSubMenu(bar, i)); k++) {
            menu.items.push_back(text(GetSubMenu(bar, i), k));
        }
        found.push_back(menu);
    }
    return found;
}

// Stretches of the area where some pixel differs from its first, apart by more than min_gap,
// across the area along x (or along y).
std::vector<RECT> text_runs(const RECT& area, bool along_x, int min_gap) {
    std::vector<unsigned char> rgb;
    double before = 0;
    double after = 0;
    std::vector<RECT> runs;
    if (!capture(area, &rgb, &before, &after) || rgb.size() < 3) {
        return runs;
    }
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    const int length = along_x ? width : height;
    const int across = along_x ? height : width;
    auto inked = [&](int i) {
        for (int k = 0; k < across; k++) {
            const size_t at = 3 * static_cast<size_t>(along_x ? k * width + i : i * width + k);
            if (rgb[at] != rgb[0] || rgb[at + 1] != rgb[1] || rgb[at + 2] != rgb[2]) {
                return true;
            }
        }
        return false;
    };
    int start = -1;
    int last = -1;
    auto close_run = [&] {
        runs.push_back(along_x
                           ? RECT{area.left + start, area.top, area.left + last + 1, area.bottom}
                           : RECT{area.left, area.top + start, area.right, area.top + last + 1});
    };
    for (int i = 0; i < length; i++) {
        if (!inked(i)) {
            continue;
        }
        if (start >= 0 && i - last > min_gap) {
            close_run();
            start = -1;
        }
        start = start < 0 ? i : start;
        last = i;
    }
    if (start >= 0) {
        close_run();
    }
    return runs;
}

std::vector<RECT> title_places() {
    const RECT client = client_on_screen();
    const int bar = menu_bar_height();
    return text_runs({client.left + MENU_MARGIN, client.top - bar + MENU_MARGIN,
                      client.right - MENU_MARGIN, client.top - MENU_MARGIN},
                     true, MENU_TITLE_GAP);
}

std::string verb_menu_bar(const Json&) {
    const std::vector<RECT> places = title_places();
    std::vector<std::string> found;
    const std::vector<Menu> bar = menus();
    for (size_t i = 0; i < bar.size(); i++) {
        std::vector<std::string> items;
        for (const std::wstring& item : bar[i].items) {
            items.push_back(
                object({{"text", quote(shown(item))}, {"mnemonic", quote(mnemonic(item))}}));
        }
        found.push_back(object({{"text", quote(shown(bar[i].text))},
                                {"mnemonic", quote(mnemonic(bar[i].text))},
                                {"place", place(i < places.size() ? places[i] : RECT{})},
                                {"items", list(items)}}));
    }
    return bar.empty() ? fail("the game's menu resource cannot be read")
                       : object({{"menus", list(found)}});
}

HWND open_popup() {
    for (HWND window : boxes(true)) {
        if (window_class(window) == L"#32768") {
            return window;
        }
    }
    return nullptr;
}

void click_centre(const RECT& place) {
    real_click((place.left + place.right) / 2, (place.top + place.bottom) / 2);
}

// A menu command chosen as a player does: Alt with the menu's mnemonic, then the item's once
// the menu is open; or a real click on the menu's title, then on the item once it is painted.
std::string verb_menu(const Json& request) {
    const std::vector<Menu> bar = menus();
    size_t menu = bar.size();
    size_t item = 0;
    for (size_t i = 0; i < bar.size(); i++) {
        if (to_utf8(shown(bar[i].text)) != text_argument(request, 1)) {
            continue;
        }
        for (size_t k = 0; k < bar[i].items.size(); k++) {
            if (to_utf8(shown(bar[i].items[k])) == text_argument(request, 2)) {
                menu = i;
                item = k;
            }
        }
    }
    if (menu == bar.size()) {
        return fail("no menu item " + text_argument(request, 1) + " / " +
                    text_argument(request, 2));
    }
    const bool keyboard = text_argument(request, 3) == "keyboard";
    if (keyboard) {
        post_key(keyboard_window(game.thread_id), virtual_key_of(mnemonic(bar[menu].text)), true);
    } else {
        const std::vector<RECT> titles = title_places();
        if (titles.size() != bar.size()) {
            return fail("the menu bar shows " + std::to_string(titles.size()) + " titles, not " +
                        std::to_string(bar.size()));
        }
        click_centre(titles[menu]);
    }
    // The item's input waits until the menu is open (and painted, for the mouse): it would
    // otherwise come before the menu.
    std::vector<RECT> places;
    const bool open = wait_until(
        [&] {
            HWND popup = open_popup();
            if (!popup || keyboard) {
                return popup != nullptr;
            }
            const RECT at = rect_of(popup);
            places = text_runs({at.left + MENU_MARGIN, at.top + MENU_MARGIN, at.right - MENU_MARGIN,
                                at.bottom - MENU_MARGIN},
                               false, MENU_ITEM_GAP);
            return places.size() == bar[menu].items.size();
        },
        UI_TIMEOUT_MS);
    if (!open) {
        return fail("the menu " + text_argument(request, 1) + " does not open");
    }
    const double sent = now_ms();
    if (keyboard) {
        post_key(keyboard_window(game.thread_id), virtual_key_of(mnemonic(bar[menu].items[item])),
                 false);
    } else {
        click_centre(places[item]);
    }
    return object({{"sent", number(sent)}});
}

// ---- the Windows program's own: for the checks only this platform can make ----

std::string verb_zoom(const Json& request) {
    const bool maximise = text_argument(request, 1) == "maximise";
    PostMessageW(game.main_window, WM_SYSCOMMAND, maximise ? SC_MAXIMIZE : SC_RESTORE, 0);
    wait_until([&] { return (IsZoomed(game.main_window) != 0) == maximise; }, UI_TIMEOUT_MS);
    return object({{"zoomed", truth(IsZoomed(game.main_window))}});
}

// Where each cell of the board for screen readers says it is, in the game's client pixels,
// row 1 first, each row from column 1.
std::string verb_cell_places(const Json&) {
    RECT places[PLAYABLE_SQUARES] = {};
    if (FAILED(read_cell_places(places))) {
        return fail("the cells' places cannot be read");
    }
    POINT origin = {0, 0};
    ClientToScreen(game.main_window, &origin);
    std::vector<std::string> found;
    for (const RECT& at : places) {
        found.push_back(list({number(at.left - origin.x), number(at.top - origin.y),
                              number(at.right - at.left), number(at.bottom - at.top)}));
    }
    return object({{"places", list(found)}});
}

// The message Windows sends a per-monitor aware window that moves to a screen of another
// density, with the rectangle (on the screen) it suggests for the window there:
// ["dpi_change", DPI, X, Y, W, H]. Its RECT goes by address, which a message from another
// process cannot carry, so it is written into the game's memory. The board-area pixels are the
// new density's from then on.
std::string verb_dpi_change(const Json& request) {
    const int dpi = static_cast<int>(argument(request, 1));
    const RECT suggested = {static_cast<LONG>(argument(request, 2)),
                            static_cast<LONG>(argument(request, 3)),
                            static_cast<LONG>(argument(request, 2) + argument(request, 4)),
                            static_cast<LONG>(argument(request, 3) + argument(request, 5))};
    void* remote = VirtualAllocEx(game.process, nullptr, sizeof suggested, MEM_COMMIT | MEM_RESERVE,
                                  PAGE_READWRITE);
    SIZE_T written = 0;
    if (!remote ||
        !WriteProcessMemory(game.process, remote, &suggested, sizeof suggested, &written)) {
        return fail("the suggested rectangle cannot be written into the game");
    }
    DWORD_PTR result = 0;
    const bool sent = SendMessageTimeoutW(game.main_window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                                          reinterpret_cast<LPARAM>(remote), SMTO_NORMAL,
                                          MESSAGE_TIMEOUT_MS, &result) != 0;
    VirtualFreeEx(game.process, remote, 0, MEM_RELEASE);
    if (!sent) {
        return fail("WM_DPICHANGED was not handled in time");
    }
    game_scale = static_cast<double>(dpi) / USER_DEFAULT_SCREEN_DPI;
    RECT client = {};
    GetClientRect(game.main_window, &client);
    return object({{"outer", place(rect_of(game.main_window))},
                   {"board_area", list({number(to_board_area(client.right)),
                                        number(to_board_area(client.bottom))})},
                   {"scale", number(game_scale)}});
}

// The outer size the system gives a window of the game's style around a client area of W x H
// pixels at a density: ["outer_size", W, H, DPI].
std::string verb_outer_size(const Json& request) {
    RECT area = {0, 0, static_cast<LONG>(argument(request, 1)),
                 static_cast<LONG>(argument(request, 2))};
    AdjustWindowRectExForDpi(&area, WS_OVERLAPPEDWINDOW, TRUE, 0,
                             static_cast<UINT>(argument(request, 3)));
    return object(
        {{"outer", list({number(area.right - area.left), number(area.bottom - area.top)})}});
}

// A check program (accessible_check_main.cpp, exit_check.cpp) run to its end: its exit code and
// its lines, each check one.
std::string run_check_program(const std::wstring& exe, const std::wstring& arguments,
                              DWORD timeout_ms) {
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    HANDLE output = nullptr;
    HANDLE written = nullptr;
    if (!CreatePipe(&output, &written, &inherited, 0)) {
        return fail("no pipe for the check's output");
    }
    SetHandleInformation(output, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = startup.hStdError = written;
    PROCESS_INFORMATION created = {};
    std::wstring command_line = L"\"" + exe + L"\" " + arguments;
    const bool started = CreateProcessW(exe.c_str(), &command_line[0], nullptr, nullptr, TRUE, 0,
                                        nullptr, nullptr, &startup, &created);
    CloseHandle(written);
    if (!started) {
        CloseHandle(output);
        return fail("the check did not start");
    }
    std::string text;
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(output, chunk, sizeof chunk, &got, nullptr) && got > 0) {
        text.append(chunk, got);
    }
    CloseHandle(output);
    DWORD code = 0;
    const bool done = WaitForSingleObject(created.hProcess, timeout_ms) == WAIT_OBJECT_0 &&
                      GetExitCodeProcess(created.hProcess, &code);
    CloseHandle(created.hThread);
    CloseHandle(created.hProcess);
    std::vector<std::string> lines;
    size_t from = 0;
    while (from < text.size()) {
        size_t to = text.find('\n', from);
        to = to == std::string::npos ? text.size() : to;
        std::string line = text.substr(from, to - from);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(quote(line));
        from = to + 1;
    }
    return object({{"code", done ? number(code) : "null"}, {"lines", list(lines)}});
}

// The accessible board's own check (sorakusu-accessible-check.exe) run to its end: its exit
// code and its lines.
std::string verb_accessible_check(const Json&) {
    if (accessible_check_exe.empty()) {
        return object({{"unsupported", quote(std::string("no accessible board check given"))}});
    }
    return run_check_program(accessible_check_exe, L"", EXIT_TIMEOUT_MS);
}

// The exit confirmed while a screen reader reads the board, RUNS times over
// (sorakusu-exit-check.exe, beside the accessible board's check): its exit code and its lines.
std::string verb_exit_check(const Json& request) {
    if (accessible_check_exe.empty()) {
        return object({{"unsupported", quote(std::string("no accessible board check given"))}});
    }
    const int runs = static_cast<int>(argument(request, 1));
    const std::wstring folder =
        accessible_check_exe.substr(0, accessible_check_exe.find_last_of(L"\\/") + 1);
    // Each run waits at most for the start, the question, the end and the reader.
    return run_check_program(folder + L"sorakusu-exit-check.exe",
                             L"\"" + game_exe + L"\" " + std::to_wstring(runs),
                             static_cast<DWORD>(runs) * 4 * EXIT_TIMEOUT_MS);
}

// What a verb needs: nothing, a game started (whose main window may not have shown), or the
// game's main window.
enum Needs { NOTHING, A_GAME, THE_MAIN_WINDOW };

struct Verb {
    const char* name;
    std::string (*run)(const Json& request);
    Needs needs;
};
// clang-format off
const Verb VERBS[] = {
    // name              run                     needs
    {"hello",            verb_hello,             NOTHING},
    {"start",            verb_start,             NOTHING},
    {"exit_status",      verb_exit_status,       NOTHING},
    {"stop",             verb_stop,              NOTHING},
    {"quit",             verb_stop,              NOTHING},
    {"now",              verb_now,               NOTHING},
    {"screenshot",       verb_screenshot,        NOTHING},
    {"board",            verb_board,             THE_MAIN_WINDOW},
    {"board_area",       verb_board_area,        THE_MAIN_WINDOW},
    {"click",            verb_click,             THE_MAIN_WINDOW},
    {"resize",           verb_resize,            THE_MAIN_WINDOW},
    {"key",              verb_key,               A_GAME},
    {"boxes",            verb_boxes,             A_GAME},
    {"controls",         verb_controls,          A_GAME},
    {"click_control",    verb_click_control,     A_GAME},
    {"close",            verb_close,             THE_MAIN_WINDOW},
    {"menu_bar",         verb_menu_bar,          THE_MAIN_WINDOW},
    {"menu",             verb_menu,              THE_MAIN_WINDOW},
    // the board for screen readers
    {"cells",            verb_cells,             THE_MAIN_WINDOW},
    {"focused_cell",     verb_focused_cell,      THE_MAIN_WINDOW},
    {"announcements",    verb_announcements,     THE_MAIN_WINDOW},
    {"table",            verb_table,             THE_MAIN_WINDOW},
    // the Windows program's own
    {"windows",          verb_windows,           THE_MAIN_WINDOW},
    {"children",         verb_children,          A_GAME},
    {"zoom",             verb_zoom,              THE_MAIN_WINDOW},
    {"cell_places",      verb_cell_places,       THE_MAIN_WINDOW},
    {"dpi_change",       verb_dpi_change,        THE_MAIN_WINDOW},
    {"outer_size",       verb_outer_size,        NOTHING},
    {"accessible_check", verb_accessible_check,  NOTHING},
    {"exit_check",       verb_exit_check,        NOTHING},
};
// clang-format on

std::string verb_hello(const Json&) {
    std::vector<std::string> names;
    for (const Verb& verb : VERBS) {
        names.push_back(quote(std::string(verb.name)));
    }
    return object({{"front_end", quote(std::string("windows"))}, {"verbs", list(names)}});
}

std::string answer(const std::string& line) {
    Json request;
    std::string problem;
    if (!parse_json(line, &request, &problem) || request.items.empty()) {
        return fail("not a request: " + (problem.empty() ? line : problem));
    }
    for (const Verb& verb : VERBS) {
        if (request.items[0].text == verb.name) {
            if (verb.needs == A_GAME && !game.process) {
                return fail("no game is running");
            }
            if (verb.needs == THE_MAIN_WINDOW && !game.main_window) {
                return fail("the game has no main window");
            }
            return verb.run(request);
        }
    }
    return object({{"unsupported", quote("the Windows agent has no " + request.items[0].text)}});
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    if (argc < 2 || argc % 2 != 0) {
        fputs(
            "usage: sorakusu-e2e-agent.exe GAME.exe [--start-failures EXE] "
            "[--accessible-check EXE]\n",
            stderr);
        return 2;
    }
    game_exe = argv[1];
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::wstring name = argv[i];
        (name == L"--start-failures" ? start_failures_exe : accessible_check_exe) = argv[i + 1];
    }
    std::string line;
    char chunk[4096];
    while (fgets(chunk, sizeof chunk, stdin)) {
        line += chunk;
        if (line.back() != '\n') {
            continue;
        }
        line.pop_back();
        const std::string reply = answer(line) + "\n";
        fwrite(reply.data(), 1, reply.size(), stdout);
        fflush(stdout);
        if (line.rfind("[\"quit\"", 0) == 0) {
            break;
        }
        line.clear();
    }
    verb_stop(Json());
    return 0;
}
