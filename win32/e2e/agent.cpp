// The Windows program's agent for the end-to-end suite: a console program that runs beside the
// game under the same Wine and offers the suite's verbs (e2e/protocol.md) over its standard
// input and output, one JSON line each way. It holds what must stay next to the window: input
// posted in order with the game's other messages, pixels copied with exact times, the raw
// texts, styles and states of the game's windows, which the Python driver (driver.py) makes
// the suite's boxes, controls and menu of. It judges nothing: the suite does.
//
// Keys are posted as the keyboard's messages to the game thread's focus window, as clicks are
// posted to the main window: posted messages reach the window they are meant for whatever X
// thinks has the focus, and keep their order with each other, which the suite relies on.
//
// Usage: sorakusu-e2e-agent.exe GAME.exe

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <oleacc.h>
#include "win32/e2e/game_access.h"
#include "win32/e2e/json_line.h"

#include "win32/e2e/board_reader.h"

namespace {

constexpr int STARTUP_TIMEOUT_MS = 60000;
constexpr int UI_TIMEOUT_MS = 30000;
constexpr int POLL_MS = 5;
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
GameProcess game;
// The screen density the game was started at (its "dpi" start option), which Wine sizes its
// frame and menu bar for: a WM_DPICHANGED sent to it later changes what the game draws only.
int game_dpi = USER_DEFAULT_SCREEN_DPI;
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

// Where each cell says it is, in board-area pixels, row 1 first, each row from column 1.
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

std::string verb_start(const Json& request) {
    if (game.process && WaitForSingleObject(game.process, 0) == WAIT_TIMEOUT) {
        return fail("a game is already running");
    }
    verb_stop(request);
    game_dpi = USER_DEFAULT_SCREEN_DPI;
    if (request.items.size() > 1) {
        const std::vector<Json>& options = request.items[1].items;
        for (size_t i = 0; i + 1 < options.size(); i += 2) {
            game_dpi =
                options[i].text == "dpi" ? static_cast<int>(options[i + 1].number) : game_dpi;
        }
    }
    const double started = now_ms();
    if (!start_game(game_exe, &game)) {
        return fail("the game's exe did not start");
    }
    last_board.clear();
    last_checked = -1;
    while (!game.main_window && now_ms() < started + STARTUP_TIMEOUT_MS) {
        for (HWND window : process_windows(game.process_id, false)) {
            game.main_window = window_class(window) == L"game1" ? window : game.main_window;
        }
        Sleep(POLL_MS);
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
                   {"board_area", list({number(client.right), number(client.bottom)})}});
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
    for (;;) {
        clear_board();
        double start = 0;
        double end = 0;
        POINT origin = {0, 0};
        ClientToScreen(game.main_window, &origin);
        if (!capture({origin.x, origin.y, origin.x + width, origin.y + height}, &pixels, &start,
                     &end)) {
            return fail("the board cannot be read");
        }
        if (pixels != last_board) {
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
        last_checked = start;
        hear_board();
        if (end >= deadline) {
            return object({{"same", "true"}, {"checked", number(start)}});
        }
        Sleep(POLL_MS);
    }
}

std::string verb_click(const Json& request) {
    const int x = static_cast<int>(argument(request, 1));
    const int y = static_cast<int>(argument(request, 2));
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
    const int width = static_cast<int>(argument(request, 1));
    const int height = static_cast<int>(argument(request, 2));
    RECT client = {};
    GetClientRect(game.main_window, &client);
    const RECT outer = rect_of(game.main_window);
    SetWindowPos(game.main_window, nullptr, 0, 0, outer.right - outer.left + width - client.right,
                 outer.bottom - outer.top + height - client.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const double deadline = now_ms() + UI_TIMEOUT_MS;
    while (GetClientRect(game.main_window, &client) &&
           (client.right < width || client.bottom < height) && now_ms() < deadline) {
        Sleep(POLL_MS);
    }
    return object({{"board_area", list({number(client.right), number(client.bottom)})}});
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
         {"menu_height", number(GetSystemMetricsForDpi(SM_CYMENU, game_dpi))},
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

HWND window_of(const std::string& id) {
    return reinterpret_cast<HWND>(static_cast<UINT_PTR>(strtoull(id.c_str(), nullptr, 16)));
}

// A button clicked as the mouse clicks it (BM_CLICK, posted: a button that closes its box
// returns nothing).
std::string verb_click_button(const Json& request) {
    HWND button = window_of(text_argument(request, 1));
    if (!IsWindow(button) || window_class(button) != L"Button") {
        return fail("no button " + text_argument(request, 1));
    }
    const double sent = now_ms();
    PostMessageW(button, BM_CLICK, 0, 0);
    return object({{"sent", number(sent)}});
}

std::string verb_capture(const Json& request) {
    const RECT area = {static_cast<LONG>(argument(request, 1)),
                       static_cast<LONG>(argument(request, 2)),
                       static_cast<LONG>(argument(request, 1) + argument(request, 3)),
                       static_cast<LONG>(argument(request, 2) + argument(request, 4))};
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

std::string verb_real_click(const Json& request) {
    const double sent = now_ms();
    real_click(static_cast<int>(argument(request, 1)), static_cast<int>(argument(request, 2)));
    return object({{"sent", number(sent)}});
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

// ---- the menu ----

// Another process's menu handles mean nothing here (Wine keeps menus in the process that
// made them): the texts come from the game's own resource "MENU", which its window class shows.
std::string verb_menu_texts(const Json&) {
    static HMENU bar = nullptr;
    if (!bar) {
        HMODULE module = LoadLibraryExW(game_exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        bar = module ? LoadMenuW(module, L"MENU") : nullptr;
    }
    auto text = [](HMENU menu, int position) {
        wchar_t got[TEXT_CAPACITY] = L"";
        GetMenuStringW(menu, static_cast<UINT>(position), got, TEXT_CAPACITY, MF_BYPOSITION);
        return quote(std::wstring(got));
    };
    std::vector<std::string> menus;
    for (int i = 0; i < GetMenuItemCount(bar); i++) {
        std::vector<std::string> items;
        for (int k = 0; k < GetMenuItemCount(GetSubMenu(bar, i)); k++) {
            items.push_back(text(GetSubMenu(bar, i), k));
        }
        menus.push_back(object({{"text", text(bar, i)}, {"items", list(items)}}));
    }
    return bar ? object({{"menus", list(menus)}}) : fail("the game's menu resource cannot be read");
}

// ---- the Windows program's own: for the checks only this platform can make ----

std::string verb_zoom(const Json& request) {
    const bool maximise = text_argument(request, 1) == "maximise";
    PostMessageW(game.main_window, WM_SYSCOMMAND, maximise ? SC_MAXIMIZE : SC_RESTORE, 0);
    const double deadline = now_ms() + UI_TIMEOUT_MS;
    while ((IsZoomed(game.main_window) != 0) != maximise && now_ms() < deadline) {
        Sleep(POLL_MS);
    }
    return object({{"zoomed", truth(IsZoomed(game.main_window))}});
}

// The message Windows sends a per-monitor aware window that moves to a screen of another
// density, with the rectangle it suggests for the window there. Its RECT is passed by address,
// which a message from another process cannot carry: it is written into the game's memory.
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
    RECT client = {};
    GetClientRect(game.main_window, &client);
    return object({{"outer", place(rect_of(game.main_window))},
                   {"board_area", list({number(client.right), number(client.bottom)})}});
}

// The outer size the system gives a window of the game's style around a client area at a
// density: what the game's window should have.
std::string verb_outer_size(const Json& request) {
    RECT area = {0, 0, static_cast<LONG>(argument(request, 1)),
                 static_cast<LONG>(argument(request, 2))};
    AdjustWindowRectExForDpi(&area, WS_OVERLAPPEDWINDOW, TRUE, 0,
                             static_cast<UINT>(argument(request, 3)));
    return object(
        {{"outer", list({number(area.right - area.left), number(area.bottom - area.top)})}});
}

struct Verb {
    const char* name;
    std::string (*run)(const Json& request);
    bool needs_game;
};
// clang-format off
const Verb VERBS[] = {
    // name              run                   needs a running game
    {"hello",            verb_hello,           false},
    {"start",            verb_start,           false},
    {"exit_status",      verb_exit_status,     false},
    {"stop",             verb_stop,            false},
    {"quit",             verb_stop,            false},
    {"now",              verb_now,             false},
    {"board",            verb_board,           true},
    {"click",            verb_click,           true},
    {"resize",           verb_resize,          true},
    {"key",              verb_key,             true},
    {"close",            verb_close,           true},
    // the raw states the driver makes boxes, controls and the menu of
    {"windows",          verb_windows,         true},
    {"children",         verb_children,        true},
    {"click_button",     verb_click_button,    true},
    {"capture",          verb_capture,         true},
    {"real_click",       verb_real_click,      true},
    {"menu_texts",       verb_menu_texts,      true},
    {"zoom",             verb_zoom,            true},
    {"dpi_change",       verb_dpi_change,      true},
    {"outer_size",       verb_outer_size,      false},
    // the board for screen readers
    {"cells",            verb_cells,           true},
    {"focused_cell",     verb_focused_cell,    true},
    {"announcements",    verb_announcements,   true},
    {"table",            verb_table,           true},
    {"cell_places",      verb_cell_places,     true},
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
            return verb.needs_game && !game.main_window ? fail("no game is running")
                                                        : verb.run(request);
        }
    }
    return object({{"unsupported", quote("the Windows agent has no " + request.items[0].text)}});
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    if (argc != 2) {
        fputs("usage: sorakusu-e2e-agent.exe GAME.exe\n", stderr);
        return 2;
    }
    game_exe = argv[1];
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
