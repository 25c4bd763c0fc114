// The Windows program's agent for the end-to-end suite: a console program that runs beside the
// game under the same Wine and offers the suite's verbs (e2e/protocol.md) over its standard
// input and output, one JSON line each way. It holds what must stay next to the window: input
// posted in order with the game's other messages, pixels copied with exact times, control
// texts and states read through the game's own windows. It judges nothing: the suite does.
//
// Keys are posted as the keyboard's messages to the game thread's focus window, as clicks are
// posted to the main window: posted messages reach the window they are meant for whatever X
// thinks has the focus, and keep their order with each other, which the suite relies on.
//
// Usage: sorakusu-e2e-agent.exe GAME.exe

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "win32/e2e/game_access.h"
#include "win32/e2e/json_line.h"

namespace {

constexpr int STARTUP_TIMEOUT_MS = 60000;
constexpr int UI_TIMEOUT_MS = 30000;
constexpr int POLL_MS = 5;
// A box over the board is moved this far right of the main window.
constexpr int BOX_CLEARANCE = 10;
// A DIALOG template holds 16-bit control ids: IDC_STATIC comes back as 0xFFFF.
constexpr int CONTROL_ID_MASK = 0xFFFF;
constexpr wchar_t MENU_CLASS[] = L"#32768";
constexpr wchar_t MAIN_CLASS[] = L"game1";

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
std::vector<unsigned char> last_board;
double last_checked = -1;

// ---- what the agent reads of a window ----

std::string window_id(HWND window) {
    char text[32];
    snprintf(text, sizeof text, "%llx",
             static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)));
    return text;
}

HWND box_of(const std::string& id) {
    for (HWND box : process_boxes(game)) {
        if (window_id(box) == id) {
            return box;
        }
    }
    return nullptr;
}

// A control's text as shown: the mnemonic's ampersand dropped.
std::wstring shown_text(const std::wstring& text, wchar_t* mnemonic = nullptr) {
    std::wstring shown;
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] == L'&' && i + 1 < text.size()) {
            if (mnemonic) {
                *mnemonic = static_cast<wchar_t>(towlower(text[i + 1]));
            }
            i++;
        }
        shown += text[i];
    }
    return shown;
}

LONG style_of(HWND window) {
    return GetWindowLongW(window, GWL_STYLE);
}

bool is_button(HWND control, LONG type) {
    return window_class(control) == L"Button" && (style_of(control) & BS_TYPEMASK) == type;
}

bool is_push_button(HWND control) {
    return is_button(control, BS_PUSHBUTTON) || is_button(control, BS_DEFPUSHBUTTON);
}

const char* control_kind(HWND control) {
    if (is_push_button(control)) {
        return "button";
    }
    if (is_button(control, BS_AUTORADIOBUTTON) || is_button(control, BS_RADIOBUTTON)) {
        return "radio";
    }
    if (is_button(control, BS_AUTOCHECKBOX) || is_button(control, BS_CHECKBOX)) {
        return "check";
    }
    if (is_button(control, BS_GROUPBOX)) {
        return "frame";
    }
    return nullptr;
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

bool contains(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom && !EqualRect(&outer, &inner);
}

// The title of the innermost group box around the control, or empty.
std::wstring frame_of(HWND box, HWND control) {
    const RECT place = rect_of(control);
    HWND best = nullptr;
    for (HWND frame : children(box)) {
        if (frame == control || !is_button(frame, BS_GROUPBOX) || !IsWindowVisible(frame)) {
            continue;
        }
        if (contains(rect_of(frame), place) && (!best || contains(rect_of(best), rect_of(frame)))) {
            best = frame;
        }
    }
    return best ? shown_text(window_text(best)) : L"";
}

std::wstring control_id(HWND box, HWND control) {
    const std::wstring frame = frame_of(box, control);
    const std::wstring label = shown_text(window_text(control));
    return frame.empty() ? label : frame + L"/" + label;
}

// The dialog's default button: the push button drawn as the default (the dialog manager moves
// that look to a push button that has the focus), else the one the dialog names.
int default_id(HWND box) {
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (window_class(child) == L"Button" && (style_of(child) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
            return GetDlgCtrlID(child);
        }
    }
    DWORD_PTR result = 0;
    SendMessageTimeoutW(box, DM_GETDEFID, 0, 0, SMTO_NORMAL, MESSAGE_TIMEOUT_MS, &result);
    return HIWORD(result) == DC_HASDEFID ? LOWORD(result) : -1;
}

bool has_icon(HWND box) {
    for (HWND child : children(box)) {
        if (window_class(child) != L"Static" || (style_of(child) & SS_TYPEMASK) != SS_ICON ||
            !IsWindowVisible(child)) {
            continue;
        }
        DWORD_PTR icon = 0;
        SendMessageTimeoutW(child, STM_GETICON, 0, 0, SMTO_NORMAL, MESSAGE_TIMEOUT_MS, &icon);
        if (icon) {
            return true;
        }
    }
    return false;
}

void write_place(JsonWriter& out, const RECT& rect) {
    out.begin_array()
        .integer(rect.left)
        .integer(rect.top)
        .integer(rect.right - rect.left)
        .integer(rect.bottom - rect.top)
        .end_array();
}

// ---- the verbs ----

using Verb = std::string (*)(const JsonValue& request, JsonWriter& reply);

double argument(const JsonValue& request, size_t index, double otherwise = 0) {
    return index < request.items.size() && request.items[index].kind == JsonValue::NUMBER
               ? request.items[index].number
               : otherwise;
}

std::string text_argument(const JsonValue& request, size_t index) {
    return index < request.items.size() ? request.items[index].text : "";
}

bool flag_argument(const JsonValue& request, size_t index) {
    return index < request.items.size() && request.items[index].kind == JsonValue::BOOLEAN &&
           request.items[index].boolean;
}

std::string verb_hello(const JsonValue&, JsonWriter& reply);
std::string verb_stop(const JsonValue&, JsonWriter& reply);

std::string verb_start(const JsonValue& request, JsonWriter& reply) {
    if (game.process && WaitForSingleObject(game.process, 0) == WAIT_TIMEOUT) {
        return "a game is already running";
    }
    JsonWriter ignored;
    verb_stop(request, ignored);
    const double started = now_ms();
    if (!start_game(game_exe, &game)) {
        return "the game's exe did not start";
    }
    last_board.clear();
    last_checked = -1;
    while (!game.main_window && now_ms() < started + STARTUP_TIMEOUT_MS) {
        game.main_window = find_process_window(game.process_id, MAIN_CLASS);
        Sleep(POLL_MS * 4);
    }
    if (!game.main_window) {
        return "no visible window of class game1 appeared";
    }
    RECT client = {};
    GetClientRect(game.main_window, &client);
    reply.field("started").number(started).field("title").text(window_text(game.main_window));
    reply.field("board_area").begin_array().integer(client.right).integer(client.bottom).end_array();
    return "";
}

std::string verb_exit_status(const JsonValue& request, JsonWriter& reply) {
    DWORD code = 0;
    const bool ended = game.process && WaitForSingleObject(game.process, static_cast<DWORD>(
                                           argument(request, 1))) == WAIT_OBJECT_0 &&
                       GetExitCodeProcess(game.process, &code);
    reply.field("ended").boolean(ended).field("code");
    if (ended) {
        reply.integer(code);
    } else {
        reply.null();
    }
    return "";
}

std::string verb_stop(const JsonValue&, JsonWriter& reply) {
    if (game.process) {
        if (WaitForSingleObject(game.process, 0) == WAIT_TIMEOUT) {
            TerminateProcess(game.process, 1);
            WaitForSingleObject(game.process, MESSAGE_TIMEOUT_MS);
        }
        CloseHandle(game.process);
    }
    game = GameProcess();
    reply.field("stopped").boolean(true);
    return "";
}

std::string verb_now(const JsonValue&, JsonWriter& reply) {
    reply.field("now").number(now_ms());
    return "";
}

std::string verb_screenshot(const JsonValue&, JsonWriter& reply) {
    std::vector<unsigned char> rgb;
    int width = 0;
    int height = 0;
    if (!capture_screen(&rgb, &width, &height)) {
        return "the screen cannot be read";
    }
    reply.field("width").integer(width).field("height").integer(height);
    reply.field("pixels").raw("\"" + base64(rgb.data(), rgb.size()) + "\"");
    return "";
}

// Moves every box that covers the board to the right of the main window, as a player drags it
// aside to see the board behind it.
void clear_board() {
    RECT main = rect_of(game.main_window);
    for (HWND box : process_boxes(game)) {
        const RECT place = rect_of(box);
        if (place.left < main.right && place.right > main.left && place.top < main.bottom &&
            place.bottom > main.top) {
            SetWindowPos(box, nullptr, main.right + BOX_CLEARANCE, place.top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
}

std::string verb_board(const JsonValue& request, JsonWriter& reply) {
    const int width = static_cast<int>(argument(request, 1));
    const int height = static_cast<int>(argument(request, 2));
    const double deadline = now_ms() + argument(request, 3);
    std::vector<unsigned char> pixels;
    for (;;) {
        clear_board();
        double start = 0;
        double end = 0;
        if (!capture_client(game.main_window, width, height, &pixels, &start, &end)) {
            return "the board cannot be read";
        }
        if (pixels != last_board) {
            reply.field("width").integer(width).field("height").integer(height).field("before");
            if (last_checked < 0) {
                reply.null();
            } else {
                reply.number(last_checked);
            }
            reply.field("start").number(start).field("end").number(end);
            reply.field("pixels").raw("\"" + base64(pixels.data(), pixels.size()) + "\"");
            last_board.swap(pixels);
            last_checked = start;
            return "";
        }
        last_checked = start;
        if (end >= deadline) {
            reply.field("same").boolean(true).field("checked").number(start);
            return "";
        }
        Sleep(POLL_MS);
    }
}

std::string verb_board_area(const JsonValue&, JsonWriter& reply) {
    std::vector<unsigned char> pixels;
    double start = 0;
    double end = 0;
    RECT client = {};
    GetClientRect(game.main_window, &client);
    if (!capture_client(game.main_window, 0, 0, &pixels, &start, &end)) {
        return "the board area cannot be read";
    }
    reply.field("width").integer(client.right).field("height").integer(client.bottom);
    reply.field("pixels").raw("\"" + base64(pixels.data(), pixels.size()) + "\"");
    return "";
}

std::string verb_click(const JsonValue& request, JsonWriter& reply) {
    const int x = static_cast<int>(argument(request, 1));
    const int y = static_cast<int>(argument(request, 2));
    const double sent = now_ms();
    reply.field("sent").number(sent).field("handled");
    if (flag_argument(request, 3)) {
        if (!send_click(game.main_window, x, y)) {
            return "the click was not handled in time";
        }
        reply.number(now_ms());
    } else {
        post_click(game.main_window, x, y);
        reply.null();
    }
    return "";
}

std::string verb_resize(const JsonValue& request, JsonWriter& reply) {
    RECT client = {};
    GetClientRect(game.main_window, &client);
    const RECT outer = rect_of(game.main_window);
    const int width = static_cast<int>(argument(request, 1));
    const int height = static_cast<int>(argument(request, 2));
    SetWindowPos(game.main_window, nullptr, 0, 0,
                 outer.right - outer.left + width - client.right,
                 outer.bottom - outer.top + height - client.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const double deadline = now_ms() + UI_TIMEOUT_MS;
    do {
        GetClientRect(game.main_window, &client);
        Sleep(POLL_MS);
    } while ((client.right < width || client.bottom < height) && now_ms() < deadline);
    reply.field("board_area").begin_array().integer(client.right).integer(client.bottom).end_array();
    return "";
}

int virtual_key_of(const std::string& name) {
    for (const KeyName& key : KEY_NAMES) {
        if (name == key.name) {
            return key.virtual_key;
        }
    }
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
        return name[0] - 'a' + 'A';
    }
    return 0;
}

// After input to a dialog: returns once its thread has handled it, else null.
void write_handled(JsonWriter& reply, HWND window, bool wait) {
    HWND root = window ? GetAncestor(window, GA_ROOT) : nullptr;
    if (wait && root && root != game.main_window && wait_until_posted_handled(root)) {
        reply.number(now_ms());
    } else {
        reply.null();
    }
}

std::string verb_key(const JsonValue& request, JsonWriter& reply) {
    const int virtual_key = virtual_key_of(text_argument(request, 1));
    if (!virtual_key) {
        return "no such key: " + text_argument(request, 1);
    }
    bool alt = false;
    if (request.items.size() > 2) {
        for (const JsonValue& modifier : request.items[2].items) {
            alt = alt || modifier.text == "alt";
        }
    }
    HWND window = keyboard_window(game.thread_id);
    const double sent = now_ms();
    post_key(window, virtual_key, alt);
    reply.field("sent").number(sent).field("handled");
    write_handled(reply, window, flag_argument(request, 3));
    return "";
}

std::string verb_boxes(const JsonValue&, JsonWriter& reply) {
    const HWND focus = keyboard_window(game.thread_id);
    reply.field("boxes").begin_array();
    for (HWND box : process_boxes(game)) {
        reply.begin_object().field("id").text(window_id(box)).field("title").text(window_text(box));
        reply.field("texts").begin_array();
        for (HWND child : children(box)) {
            const std::wstring text = window_text(child);
            if (window_class(child) == L"Static" && IsWindowVisible(child) && !text.empty() &&
                (style_of(child) & SS_TYPEMASK) != SS_ICON) {
                reply.text(text.c_str());
            }
        }
        reply.end_array().field("buttons").begin_array();
        std::vector<HWND> buttons;
        for (HWND child : children(box)) {
            if (is_push_button(child) && IsWindowVisible(child)) {
                buttons.push_back(child);
            }
        }
        for (size_t i = 1; i < buttons.size(); i++) {  // left to right
            for (size_t k = i; k > 0 && rect_of(buttons[k]).left < rect_of(buttons[k - 1]).left; k--) {
                std::swap(buttons[k], buttons[k - 1]);
            }
        }
        const int default_button = default_id(box);
        for (HWND button : buttons) {
            reply.begin_object().field("name").text(shown_text(window_text(button)).c_str());
            reply.field("default").boolean(GetDlgCtrlID(button) == default_button);
            reply.field("focused").boolean(button == focus).end_object();
        }
        reply.end_array().field("icon").boolean(has_icon(box));
        reply.field("modal").boolean(GetWindow(box, GW_OWNER) == game.main_window &&
                                     !IsWindowEnabled(game.main_window));
        reply.field("place");
        write_place(reply, rect_of(box));
        reply.end_object();
    }
    reply.end_array();
    return "";
}

std::string verb_controls(const JsonValue& request, JsonWriter& reply) {
    HWND box = box_of(text_argument(request, 1));
    if (!box) {
        return "no box " + text_argument(request, 1);
    }
    const HWND focus = keyboard_window(game.thread_id);
    const int default_button = default_id(box);
    const std::vector<HWND> controls = children(box);
    reply.field("controls").begin_array();
    for (size_t i = 0; i < controls.size(); i++) {
        HWND control = controls[i];
        const char* kind = control_kind(control);
        if (!kind || !IsWindowVisible(control)) {
            continue;
        }
        const std::wstring frame = frame_of(box, control);
        reply.begin_object().field("id").text(control_id(box, control).c_str());
        reply.field("kind").text(kind).field("label").text(shown_text(window_text(control)).c_str());
        reply.field("frame");
        if (frame.empty()) {
            reply.null();
        } else {
            reply.text(frame.c_str());
        }
        // A radio group runs from a button that starts a group to the next control that does.
        reply.field("group").begin_array();
        if (strcmp(kind, "radio") == 0) {
            size_t first = i;
            while (first > 0 && !(style_of(controls[first]) & WS_GROUP)) {
                first--;
            }
            for (size_t k = first; k < controls.size(); k++) {
                if (k > first && (style_of(controls[k]) & WS_GROUP)) {
                    break;
                }
                if (strcmp(control_kind(controls[k]) ? control_kind(controls[k]) : "", "radio") == 0) {
                    reply.text(control_id(box, controls[k]).c_str());
                }
            }
        }
        reply.end_array();
        DWORD_PTR state = 0;
        SendMessageTimeoutW(control, BM_GETCHECK, 0, 0, SMTO_NORMAL, MESSAGE_TIMEOUT_MS, &state);
        reply.field("checked").boolean(state == BST_CHECKED);
        reply.field("enabled").boolean(IsWindowEnabled(control) != 0);
        reply.field("focused").boolean(control == focus);
        reply.field("default").boolean(strcmp(kind, "button") == 0 &&
                                       GetDlgCtrlID(control) == default_button);
        reply.field("place");
        write_place(reply, rect_of(control));
        reply.end_object();
    }
    reply.end_array();
    return "";
}

HWND control_of(HWND box, const std::string& id) {
    const std::wstring wanted = to_utf16(id);
    for (HWND control : children(box)) {
        if (control_kind(control) && control_id(box, control) == wanted) {
            return control;
        }
    }
    return nullptr;
}

std::string verb_click_control(const JsonValue& request, JsonWriter& reply) {
    HWND box = box_of(text_argument(request, 1));
    HWND control = box ? control_of(box, text_argument(request, 2)) : nullptr;
    if (!control) {
        return "no control " + text_argument(request, 2) + " in box " + text_argument(request, 1);
    }
    reply.field("sent").number(now_ms());
    PostMessageW(control, BM_CLICK, 0, 0);
    return "";
}

std::string verb_close(const JsonValue& request, JsonWriter& reply) {
    HWND window = game.main_window;
    if (request.items.size() > 1 && request.items[1].kind == JsonValue::STRING) {
        window = box_of(request.items[1].text);
        if (!window) {
            return "no box " + request.items[1].text;
        }
    }
    reply.field("sent").number(now_ms());
    PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    reply.field("handled");
    write_handled(reply, window, flag_argument(request, 2));
    return "";
}

// Another process's menu handles mean nothing here (Wine keeps menus in the process that
// made them), so the menu's texts come from the game's own resource "MENU", which its window
// class shows, and the places of its titles and items from the screen: the runs of text
// drawn in the menu bar and in the open popup.
HMENU game_menu() {
    static HMENU menu = nullptr;
    if (!menu) {
        HMODULE module = LoadLibraryExW(game_exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        menu = module ? LoadMenuW(module, L"MENU") : nullptr;
    }
    return menu;
}

std::wstring menu_text(HMENU menu, int position, wchar_t* mnemonic) {
    wchar_t text[256] = L"";
    GetMenuStringW(menu, static_cast<UINT>(position), text, 256, MF_BYPOSITION);
    return shown_text(text, mnemonic);
}

// The places of the runs of text in a screen area, along x (a menu bar) or along y (a popup):
// stretches where some pixel differs from the area's first, apart by more than min_gap.
std::vector<RECT> text_runs(const RECT& area, bool along_x, int min_gap) {
    std::vector<RECT> runs;
    std::vector<unsigned char> rgb;
    double before = 0;
    double after = 0;
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (!capture_screen_area(area, &rgb, &before, &after)) {
        return runs;
    }
    auto pixel = [&](int x, int y) {
        const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return (p[0] << 16) | (p[1] << 8) | p[2];
    };
    const int ground = pixel(0, 0);
    const int length = along_x ? width : height;
    int start = -1;
    int last_ink = -1;
    for (int i = 0; i < length; i++) {
        bool ink = false;
        for (int k = 0; k < (along_x ? height : width) && !ink; k++) {
            ink = (along_x ? pixel(i, k) : pixel(k, i)) != ground;
        }
        if (!ink) {
            continue;
        }
        if (start >= 0 && i - last_ink > min_gap) {
            runs.push_back(along_x ? RECT{area.left + start, area.top, area.left + last_ink + 1, area.bottom}
                                   : RECT{area.left, area.top + start, area.right, area.top + last_ink + 1});
            start = -1;
        }
        if (start < 0) {
            start = i;
        }
        last_ink = i;
    }
    if (start >= 0) {
        runs.push_back(along_x ? RECT{area.left + start, area.top, area.left + last_ink + 1, area.bottom}
                               : RECT{area.left, area.top + start, area.right, area.top + last_ink + 1});
    }
    return runs;
}

constexpr int MENU_TITLE_GAP = 8;  // pixels between the titles on the bar, at least
constexpr int MENU_ITEM_GAP = 3;   // rows between the items of a popup, at least
constexpr int MENU_BAR_MARGIN = 3;

std::vector<RECT> menu_title_places() {
    RECT client = {};
    POINT origin = {0, 0};
    GetClientRect(game.main_window, &client);
    ClientToScreen(game.main_window, &origin);
    const RECT bar = {origin.x + MENU_BAR_MARGIN,
                      origin.y - GetSystemMetrics(SM_CYMENU) + MENU_BAR_MARGIN,
                      origin.x + client.right - MENU_BAR_MARGIN, origin.y - MENU_BAR_MARGIN};
    return text_runs(bar, true, MENU_TITLE_GAP);
}

std::vector<RECT> menu_item_places(HWND popup) {
    RECT place = rect_of(popup);
    InflateRect(&place, -MENU_BAR_MARGIN, -MENU_BAR_MARGIN);
    return text_runs(place, false, MENU_ITEM_GAP);
}

std::string verb_menu_bar(const JsonValue&, JsonWriter& reply) {
    HMENU bar = game_menu();
    const std::vector<RECT> places = menu_title_places();
    reply.field("menus").begin_array();
    for (int i = 0; i < GetMenuItemCount(bar); i++) {
        wchar_t mnemonic[2] = L"";
        reply.begin_object().field("text").text(menu_text(bar, i, mnemonic)).field("mnemonic").text(mnemonic);
        reply.field("place");
        write_place(reply, static_cast<size_t>(i) < places.size() ? places[i] : RECT{});
        HMENU items = GetSubMenu(bar, i);
        reply.field("items").begin_array();
        for (int k = 0; k < GetMenuItemCount(items); k++) {
            wchar_t letter[2] = L"";
            reply.begin_object().field("text").text(menu_text(items, k, letter));
            reply.field("mnemonic").text(letter).end_object();
        }
        reply.end_array().end_object();
    }
    reply.end_array();
    return "";
}

// The position of the menu (or item) with this text as shown, and its mnemonic.
int find_menu_item(HMENU menu, const std::string& wanted, wchar_t* mnemonic) {
    for (int i = 0; i < GetMenuItemCount(menu); i++) {
        if (to_utf8(menu_text(menu, i, mnemonic).c_str()) == wanted) {
            return i;
        }
    }
    return -1;
}

void click_centre(const RECT& place) {
    real_click((place.left + place.right) / 2, (place.top + place.bottom) / 2);
}

std::string verb_menu(const JsonValue& request, JsonWriter& reply) {
    HMENU bar = game_menu();
    wchar_t menu_letter = 0;
    wchar_t item_letter = 0;
    const int menu = find_menu_item(bar, text_argument(request, 1), &menu_letter);
    HMENU items = menu >= 0 ? GetSubMenu(bar, menu) : nullptr;
    const int item = items ? find_menu_item(items, text_argument(request, 2), &item_letter) : -1;
    if (item < 0) {
        return "no menu item " + text_argument(request, 1) + " / " + text_argument(request, 2);
    }
    const bool by_keyboard = text_argument(request, 3) == "keyboard";
    if (by_keyboard) {
        post_key(keyboard_window(game.thread_id), virtual_key_of(std::string(1, char(menu_letter))),
                 true);
    } else {
        const std::vector<RECT> titles = menu_title_places();
        if (titles.size() != static_cast<size_t>(GetMenuItemCount(bar))) {
            return "the menu bar shows " + std::to_string(titles.size()) + " titles";
        }
        click_centre(titles[static_cast<size_t>(menu)]);
    }
    // The item's input waits until the menu is open: it would otherwise come before it opens.
    const double deadline = now_ms() + UI_TIMEOUT_MS;
    HWND popup = nullptr;
    while (!(popup = find_process_window(game.process_id, MENU_CLASS)) && now_ms() < deadline) {
        Sleep(POLL_MS);
    }
    if (!popup) {
        return "the menu " + text_argument(request, 1) + " does not open";
    }
    if (by_keyboard) {
        reply.field("sent").number(now_ms());
        post_key(keyboard_window(game.thread_id), virtual_key_of(std::string(1, char(item_letter))),
                 false);
        return "";
    }
    std::vector<RECT> places;
    while ((places = menu_item_places(popup)).size() != static_cast<size_t>(GetMenuItemCount(items)) &&
           now_ms() < deadline) {
        Sleep(POLL_MS);  // the popup may still be painting
    }
    if (places.size() != static_cast<size_t>(GetMenuItemCount(items))) {
        return "the menu " + text_argument(request, 1) + " shows " + std::to_string(places.size()) + " items";
    }
    reply.field("sent").number(now_ms());
    click_centre(places[static_cast<size_t>(item)]);
    return "";
}

// ---- the Windows program's own: for the checks only this platform can make ----

std::string verb_window(const JsonValue&, JsonWriter& reply) {
    RECT client = {};
    GetClientRect(game.main_window, &client);
    const RECT outer = rect_of(game.main_window);
    reply.field("class").text(window_class(game.main_window).c_str());
    reply.field("outer").begin_array().integer(outer.right - outer.left).integer(outer.bottom - outer.top).end_array();
    reply.field("client").begin_array().integer(client.right).integer(client.bottom).end_array();
    reply.field("zoomed").boolean(IsZoomed(game.main_window) != 0);
    return "";
}

std::string verb_template(const JsonValue& request, JsonWriter& reply) {
    HWND box = box_of(text_argument(request, 1));
    if (!box) {
        return "no box " + text_argument(request, 1);
    }
    reply.field("controls").begin_array();
    for (HWND control : children(box)) {
        reply.begin_object().field("id").integer(GetDlgCtrlID(control) & CONTROL_ID_MASK);
        reply.field("class").text(window_class(control).c_str());
        reply.field("text").text(window_text(control).c_str());
        reply.field("style").integer(static_cast<unsigned long>(style_of(control))).end_object();
    }
    reply.end_array();
    return "";
}

std::string verb_keyboard_window(const JsonValue&, JsonWriter& reply) {
    HWND focus = keyboard_window(game.thread_id);
    HWND root = focus ? GetAncestor(focus, GA_ROOT) : nullptr;
    reply.field("window");
    if (!root) {
        reply.null();
    } else {
        reply.text(root == game.main_window ? std::string("main") : window_id(root));
    }
    reply.field("control").integer(focus && focus != root ? GetDlgCtrlID(focus) & CONTROL_ID_MASK : -1);
    return "";
}

std::string verb_zoom(const JsonValue& request, JsonWriter& reply) {
    const bool maximise = text_argument(request, 1) == "maximise";
    PostMessageW(game.main_window, WM_SYSCOMMAND, maximise ? SC_MAXIMIZE : SC_RESTORE, 0);
    const double deadline = now_ms() + UI_TIMEOUT_MS;
    while ((IsZoomed(game.main_window) != 0) != maximise && now_ms() < deadline) {
        Sleep(POLL_MS);
    }
    return verb_window(request, reply);
}

std::string verb_quit(const JsonValue& request, JsonWriter& reply) {
    return verb_stop(request, reply);
}

struct VerbEntry {
    const char* name;
    Verb run;
};
// clang-format off
const VerbEntry VERBS[] = {
    {"hello",          verb_hello},
    {"start",          verb_start},
    {"exit_status",    verb_exit_status},
    {"stop",           verb_stop},
    {"now",            verb_now},
    {"screenshot",     verb_screenshot},
    {"board",          verb_board},
    {"board_area",     verb_board_area},
    {"click",          verb_click},
    {"resize",         verb_resize},
    {"key",            verb_key},
    {"boxes",          verb_boxes},
    {"controls",       verb_controls},
    {"click_control",  verb_click_control},
    {"close",          verb_close},
    {"menu_bar",       verb_menu_bar},
    {"menu",           verb_menu},
    {"quit",           verb_quit},
    // the Windows program's own
    {"window",         verb_window},
    {"template",       verb_template},
    {"keyboard_window", verb_keyboard_window},
    {"zoom",           verb_zoom},
};
// clang-format on

std::string verb_hello(const JsonValue&, JsonWriter& reply) {
    reply.field("front_end").text("windows").field("verbs").begin_array();
    for (const VerbEntry& verb : VERBS) {
        reply.text(verb.name);
    }
    reply.end_array();
    return "";
}

std::string answer(const std::string& line) {
    JsonValue request;
    std::string problem;
    JsonWriter reply;
    reply.begin_object();
    if (!parse_json(line, &request, &problem) || request.kind != JsonValue::ARRAY ||
        request.items.empty() || request.items[0].kind != JsonValue::STRING) {
        reply.field("error").text("not a request: " + (problem.empty() ? line : problem));
        return reply.end_object().str();
    }
    const std::string& name = request.items[0].text;
    for (const VerbEntry& verb : VERBS) {
        if (name != verb.name) {
            continue;
        }
        if (!game.main_window && verb.run != verb_hello && verb.run != verb_start &&
            verb.run != verb_now && verb.run != verb_stop && verb.run != verb_quit &&
            verb.run != verb_screenshot && verb.run != verb_exit_status) {
            reply.field("error").text("no game is running");
            return reply.end_object().str();
        }
        JsonWriter body;
        body.begin_object();
        const std::string failure = verb.run(request, body);
        if (!failure.empty()) {
            reply.field("error").text(failure);
            return reply.end_object().str();
        }
        return body.end_object().str();
    }
    reply.field("unsupported").text("the Windows agent has no " + name);
    return reply.end_object().str();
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
        if (line.empty() || line.back() != '\n') {
            continue;
        }
        line.pop_back();
        const bool quit = line.rfind("[\"quit\"", 0) == 0;
        const std::string reply = answer(line) + "\n";
        fwrite(reply.data(), 1, reply.size(), stdout);
        fflush(stdout);
        line.clear();
        if (quit) {
            break;
        }
    }
    JsonWriter ignored;
    verb_stop(JsonValue(), ignored);
    return 0;
}
