#include "win32/e2e/game_access.h"

#include <cstdio>
#include <cwchar>

namespace {

constexpr DWORD POLL_INTERVAL_MS = 10;
constexpr LPARAM KEY_REPEAT_ONCE = 1;
constexpr int KEY_SCAN_CODE_SHIFT = 16;
constexpr int KEY_FLAGS_SHIFT = 16;  // the KF_ flags are the high word's bits
constexpr int BARRIER_ROUNDS = 2;
constexpr bool PRESSED_THEN_RELEASED[] = {true, false};
constexpr int BMP_BITS_PER_PIXEL = 24;
constexpr int BMP_ROW_ALIGNMENT = 4;

double counter_period_ms = 0;

// The DIB the screen is copied into; kept for the whole run so that polling costs one BitBlt.
HDC capture_dc = nullptr;
HBITMAP capture_bitmap = nullptr;
uint32_t* capture_bits = nullptr;

bool ensure_capture_surface() {
    if (capture_dc) {
        return true;
    }
    HDC screen = GetDC(nullptr);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = MAX_PICTURE_WIDTH;
    info.bmiHeader.biHeight = -MAX_PICTURE_HEIGHT;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    capture_bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    capture_dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    if (!capture_bitmap || !capture_dc) {
        return false;
    }
    SelectObject(capture_dc, capture_bitmap);
    capture_bits = static_cast<uint32_t*>(bits);
    return true;
}

// Copies a screen rectangle into picture.
bool capture_screen_rect(int left, int top, int width, int height, Picture* picture) {
    if (width <= 0 || height <= 0 || width > MAX_PICTURE_WIDTH || height > MAX_PICTURE_HEIGHT) {
        return false;
    }
    if (!ensure_capture_surface()) {
        return false;
    }
    HDC screen = GetDC(nullptr);
    BOOL copied = BitBlt(capture_dc, 0, 0, width, height, screen, left, top, SRCCOPY);
    ReleaseDC(nullptr, screen);
    if (!copied) {
        return false;
    }
    GdiFlush();
    picture->width = width;
    picture->height = height;
    for (int y = 0; y < height; y++) {
        const uint32_t* row = capture_bits + y * MAX_PICTURE_WIDTH;
        for (int x = 0; x < width; x++) {
            picture->pixels[y * width + x] = row[x] & 0xFFFFFF;
        }
    }
    return true;
}

struct WindowSearch {
    DWORD process_id;
    const wchar_t* class_name;  // null: any class
    const wchar_t* caption;     // null: any caption
    HWND owner;                 // null: any owner
    HWND excluded;
    HWND found;
    HWND* all;  // null: stop at the first; else every match, up to capacity
    int capacity;
    int count;
};

BOOL CALLBACK match_window(HWND window, LPARAM parameter) {
    WindowSearch* search = reinterpret_cast<WindowSearch*>(parameter);
    DWORD process_id = 0;
    GetWindowThreadProcessId(window, &process_id);
    if (process_id != search->process_id || window == search->excluded ||
        !IsWindowVisible(window)) {
        return TRUE;
    }
    wchar_t text[TEXT_CAPACITY];
    if (search->class_name) {
        window_class(window, text, TEXT_CAPACITY);
        if (wcscmp(text, search->class_name) != 0) {
            return TRUE;
        }
    }
    if (search->caption) {
        window_text(window, text, TEXT_CAPACITY);
        if (wcscmp(text, search->caption) != 0) {
            return TRUE;
        }
    }
    if (search->owner && GetWindow(window, GW_OWNER) != search->owner) {
        return TRUE;
    }
    search->found = window;
    if (!search->all) {
        return FALSE;
    }
    if (search->count < search->capacity) {
        search->all[search->count++] = window;
    }
    return TRUE;
}

HWND search_windows(WindowSearch search) {
    search.found = nullptr;
    EnumWindows(match_window, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

LPARAM point_parameter(int x, int y) {
    return MAKELPARAM(x, y);
}

// The keys of the cursor block are extended keys: the keyboard sets bit 24 for them.
bool is_extended_key(int virtual_key) {
    return virtual_key == VK_LEFT || virtual_key == VK_RIGHT || virtual_key == VK_UP ||
           virtual_key == VK_DOWN;
}

// A key message's lParam as the keyboard makes it: repeat count 1, the scan code, the
// extended-key bit, the context bit (Alt held) and, for a release, the previous-state and
// transition bits.
void post_key_message(HWND window, UINT message, int virtual_key, bool alt, bool release) {
    const UINT scan_code = MapVirtualKeyW(static_cast<UINT>(virtual_key), MAPVK_VK_TO_VSC);
    LPARAM parameter = KEY_REPEAT_ONCE | (static_cast<LPARAM>(scan_code) << KEY_SCAN_CODE_SHIFT);
    if (is_extended_key(virtual_key)) {
        parameter |= static_cast<LPARAM>(KF_EXTENDED) << KEY_FLAGS_SHIFT;
    }
    if (alt) {
        parameter |= static_cast<LPARAM>(KF_ALTDOWN) << KEY_FLAGS_SHIFT;
    }
    if (release) {
        parameter |= static_cast<LPARAM>(KF_REPEAT | KF_UP) << KEY_FLAGS_SHIFT;
    }
    PostMessageW(window, message, static_cast<WPARAM>(virtual_key), parameter);
}

void post_keystroke(HWND window, int virtual_key, bool alt) {
    post_key_message(window, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, virtual_key, alt, false);
    post_key_message(window, alt ? WM_SYSKEYUP : WM_KEYUP, virtual_key, alt, true);
}

}  // namespace

double now_ms() {
    LARGE_INTEGER count;
    if (counter_period_ms == 0) {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        counter_period_ms = 1000.0 / static_cast<double>(frequency.QuadPart);
    }
    QueryPerformanceCounter(&count);
    return static_cast<double>(count.QuadPart) * counter_period_ms;
}

void pause_ms(int ms) {
    Sleep(static_cast<DWORD>(ms));
}

bool start_game(const wchar_t* exe_path, GameProcess* game) {
    wchar_t command_line[MAX_PATH + 3];
    swprintf(command_line, MAX_PATH + 3, L"\"%ls\"", exe_path);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION created = {};
    if (!CreateProcessW(exe_path, command_line, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &created)) {
        return false;
    }
    CloseHandle(created.hThread);
    game->process = created.hProcess;
    game->process_id = created.dwProcessId;
    game->thread_id = created.dwThreadId;
    game->main_window = nullptr;
    return true;
}

bool wait_for_exit(const GameProcess& game, int timeout_ms, DWORD* exit_code) {
    if (WaitForSingleObject(game.process, static_cast<DWORD>(timeout_ms)) != WAIT_OBJECT_0) {
        return false;
    }
    return GetExitCodeProcess(game.process, exit_code) != 0;
}

void finish_game_process(GameProcess* game) {
    if (!game->process) {
        return;
    }
    if (WaitForSingleObject(game->process, 0) == WAIT_TIMEOUT) {
        TerminateProcess(game->process, 1);
        WaitForSingleObject(game->process, MESSAGE_TIMEOUT_MS);
    }
    CloseHandle(game->process);
    game->process = nullptr;
}

HWND find_process_window(DWORD process_id, const wchar_t* class_name) {
    return search_windows(
        {process_id, class_name, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0});
}

HWND find_box(DWORD process_id, HWND owner, const wchar_t* caption) {
    return search_windows({process_id, L"#32770", caption, owner, nullptr, nullptr, nullptr, 0, 0});
}

int find_boxes(DWORD process_id, HWND owner, const wchar_t* caption, HWND* boxes, int capacity) {
    WindowSearch search = {process_id, L"#32770", caption,  owner, nullptr,
                           nullptr,    boxes,     capacity, 0};
    EnumWindows(match_window, reinterpret_cast<LPARAM>(&search));
    return search.count;
}

HWND wait_for_box(DWORD process_id, HWND owner, const wchar_t* caption, int timeout_ms) {
    double deadline = now_ms() + timeout_ms;
    for (;;) {
        HWND box = find_box(process_id, owner, caption);
        if (box || now_ms() > deadline) {
            return box;
        }
        Sleep(POLL_INTERVAL_MS);
    }
}

HWND find_other_window(DWORD process_id, HWND main_window) {
    return search_windows(
        {process_id, nullptr, nullptr, nullptr, main_window, nullptr, nullptr, 0, 0});
}

bool wait_until_closed(HWND window, int timeout_ms) {
    double deadline = now_ms() + timeout_ms;
    while (IsWindow(window) && IsWindowVisible(window)) {
        if (now_ms() > deadline) {
            return false;
        }
        Sleep(POLL_INTERVAL_MS);
    }
    return true;
}

void window_text(HWND window, wchar_t* text, int capacity) {
    text[0] = 0;
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, static_cast<WPARAM>(capacity),
                             reinterpret_cast<LPARAM>(text), SMTO_NORMAL, MESSAGE_TIMEOUT_MS,
                             &copied)) {
        text[0] = 0;
    }
    text[capacity - 1] = 0;
}

void window_class(HWND window, wchar_t* text, int capacity) {
    if (!GetClassNameW(window, text, capacity)) {
        text[0] = 0;
    }
}

void message_box_text(HWND box, wchar_t* text, int capacity) {
    text[0] = 0;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t class_name[TEXT_CAPACITY];
        window_class(child, class_name, TEXT_CAPACITY);
        LONG style = GetWindowLongW(child, GWL_STYLE);
        if (wcscmp(class_name, L"Static") == 0 && (style & SS_TYPEMASK) != SS_ICON) {
            window_text(child, text, capacity);
            return;
        }
    }
}

int message_box_buttons(HWND box, int* ids, int capacity) {
    int count = 0;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t class_name[TEXT_CAPACITY];
        window_class(child, class_name, TEXT_CAPACITY);
        if (wcscmp(class_name, L"Button") == 0 && IsWindowVisible(child)) {
            if (count < capacity) {
                ids[count] = GetDlgCtrlID(child);
            }
            count++;
        }
    }
    return count;
}

bool message_box_has_icon(HWND box) {
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t class_name[TEXT_CAPACITY];
        window_class(child, class_name, TEXT_CAPACITY);
        LONG style = GetWindowLongW(child, GWL_STYLE);
        if (wcscmp(class_name, L"Static") != 0 || (style & SS_TYPEMASK) != SS_ICON ||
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

void to_utf8(const wchar_t* text, char* out, int capacity) {
    if (!WideCharToMultiByte(CP_UTF8, 0, text, -1, out, capacity, nullptr, nullptr)) {
        out[0] = 0;
    }
}

void post_command(HWND main_window, int command_id) {
    PostMessageW(main_window, WM_COMMAND, MAKEWPARAM(command_id, 0), 0);
}

void post_system_command(HWND window, int command) {
    PostMessageW(window, WM_SYSCOMMAND, static_cast<WPARAM>(command), 0);
}

void post_click(HWND main_window, int x, int y) {
    PostMessageW(main_window, WM_LBUTTONDOWN, MK_LBUTTON, point_parameter(x, y));
    PostMessageW(main_window, WM_LBUTTONUP, 0, point_parameter(x, y));
}

bool send_click(HWND main_window, int x, int y) {
    DWORD_PTR result = 0;
    bool handled =
        SendMessageTimeoutW(main_window, WM_LBUTTONDOWN, MK_LBUTTON, point_parameter(x, y),
                            SMTO_NORMAL, MESSAGE_TIMEOUT_MS, &result) != 0;
    SendMessageTimeoutW(main_window, WM_LBUTTONUP, 0, point_parameter(x, y), SMTO_NORMAL,
                        MESSAGE_TIMEOUT_MS, &result);
    return handled;
}

HWND keyboard_window(DWORD thread_id) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(thread_id, &info)) {
        return nullptr;
    }
    return info.hwndFocus ? info.hwndFocus : info.hwndActive;
}

void press_key(DWORD thread_id, int virtual_key) {
    type_key(keyboard_window(thread_id), virtual_key);
}

void type_key(HWND window, int virtual_key) {
    post_keystroke(window, virtual_key, false);
}

void press_alt_key(DWORD thread_id, int virtual_key) {
    HWND window = keyboard_window(thread_id);
    post_key_message(window, WM_SYSKEYDOWN, VK_MENU, true, false);
    post_keystroke(window, virtual_key, true);
    post_key_message(window, WM_KEYUP, VK_MENU, false, true);
}

bool wait_until_posted_handled(HWND dialog, int button_id, int timeout_ms) {
    HWND button = GetDlgItem(dialog, button_id);
    const double deadline = now_ms() + timeout_ms;
    for (int round = 0; round < BARRIER_ROUNDS; round++) {
        for (const bool pressed : PRESSED_THEN_RELEASED) {
            if (!button || !PostMessageW(button, BM_SETSTATE, pressed ? TRUE : FALSE, 0)) {
                return false;
            }
            for (;;) {
                DWORD_PTR state = 0;
                if (!SendMessageTimeoutW(button, BM_GETSTATE, 0, 0, SMTO_NORMAL, MESSAGE_TIMEOUT_MS,
                                         &state)) {
                    return false;
                }
                if (((state & BST_PUSHED) != 0) == pressed) {
                    break;
                }
                if (now_ms() > deadline) {
                    return false;
                }
                Sleep(POLL_INTERVAL_MS);
            }
        }
    }
    return true;
}

void post_button_click(HWND dialog, int control_id) {
    PostMessageW(GetDlgItem(dialog, control_id), BM_CLICK, 0, 0);
}

bool send_button_click(HWND dialog, int control_id) {
    HWND button = GetDlgItem(dialog, control_id);
    DWORD_PTR result = 0;
    return button && SendMessageTimeoutW(button, BM_CLICK, 0, 0, SMTO_NORMAL, MESSAGE_TIMEOUT_MS,
                                         &result) != 0;
}

int button_state(HWND dialog, int control_id) {
    HWND button = GetDlgItem(dialog, control_id);
    DWORD_PTR state = 0;
    if (!button ||
        !SendMessageTimeoutW(button, BM_GETCHECK, 0, 0, SMTO_NORMAL, MESSAGE_TIMEOUT_MS, &state)) {
        return -1;
    }
    return static_cast<int>(state);
}

bool capture_client(HWND window, Picture* picture) {
    RECT client;
    POINT origin = {0, 0};
    if (!GetClientRect(window, &client) || !ClientToScreen(window, &origin)) {
        return false;
    }
    return capture_screen_rect(origin.x, origin.y, client.right, client.bottom, picture);
}

bool capture_screen(Picture* picture) {
    return capture_screen_rect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                               picture);
}

bool save_bmp(const Picture& picture, const wchar_t* path) {
    FILE* file = _wfopen(path, L"wb");
    if (!file) {
        return false;
    }
    const int row_bytes =
        (picture.width * 3 + BMP_ROW_ALIGNMENT - 1) / BMP_ROW_ALIGNMENT * BMP_ROW_ALIGNMENT;
    BITMAPFILEHEADER file_header = {};
    BITMAPINFOHEADER info = {};
    file_header.bfType = 0x4D42;  // "BM"
    file_header.bfOffBits = sizeof file_header + sizeof info;
    file_header.bfSize = file_header.bfOffBits + static_cast<DWORD>(row_bytes * picture.height);
    info.biSize = sizeof info;
    info.biWidth = picture.width;
    info.biHeight = picture.height;  // bottom-up rows
    info.biPlanes = 1;
    info.biBitCount = BMP_BITS_PER_PIXEL;
    info.biCompression = BI_RGB;
    bool written = fwrite(&file_header, sizeof file_header, 1, file) == 1 &&
                   fwrite(&info, sizeof info, 1, file) == 1;
    static unsigned char row[MAX_PICTURE_WIDTH * 3 + BMP_ROW_ALIGNMENT];
    for (int y = picture.height - 1; written && y >= 0; y--) {
        for (int x = 0; x < picture.width; x++) {
            uint32_t colour = pixel_at(picture, x, y);
            row[x * 3 + 0] = static_cast<unsigned char>(colour & 0xFF);
            row[x * 3 + 1] = static_cast<unsigned char>((colour >> 8) & 0xFF);
            row[x * 3 + 2] = static_cast<unsigned char>((colour >> 16) & 0xFF);
        }
        for (int pad = picture.width * 3; pad < row_bytes; pad++) {
            row[pad] = 0;
        }
        written = fwrite(row, static_cast<size_t>(row_bytes), 1, file) == 1;
    }
    return fclose(file) == 0 && written;
}
