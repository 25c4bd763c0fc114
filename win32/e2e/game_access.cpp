/*
 * Drives the game from outside with Win32 calls: it starts the process, finds its windows, gives
 * them input and copies pixels off the screen. start_game fills in the process and thread ids,
 * which process_windows and keyboard_window turn into the window handles that the text, click and
 * key functions take. Posted input returns before the game has handled it, so
 * wait_until_posted_handled lets a caller catch up through a dialog's button. The clock's period
 * and the capture surface stay in file-level variables between calls, so capture must run on one
 * thread at a time.
 */
#include "win32/e2e/game_access.h"

namespace {

constexpr LPARAM KEY_REPEAT_ONCE = 1;
constexpr int KEY_SCAN_CODE_SHIFT = 16;
constexpr int KEY_FLAGS_SHIFT = 16;  // the KF_ flags are the high word's bits
constexpr int BARRIER_ROUNDS = 2;
constexpr bool PRESSED_THEN_RELEASED[] = {true, false};
constexpr int TEXT_CAPACITY = 512;
constexpr int POINTER_STILL_CHECKS = 5;
constexpr int BYTES_PER_PIXEL = 3;

// Milliseconds per counter tick; 0 means now_ms has not yet read the frequency.
double counter_period_ms = 0;

// The DIB the screen is copied into; kept, and grown when needed, so that polling costs one
// BitBlt.
HDC capture_dc = nullptr;
HBITMAP capture_bitmap = nullptr;
// Points into capture_bitmap's own memory, so it is valid only as long as that bitmap.
const unsigned char* capture_bits = nullptr;
int capture_width = 0;
int capture_height = 0;

bool ensure_capture_surface(int width, int height) {
    if (capture_dc && width <= capture_width && height <= capture_height) {
        return true;
    }
    if (capture_dc) {
        // The DC goes first, because a bitmap cannot be deleted while it is selected into a DC.
        DeleteDC(capture_dc);
        DeleteObject(capture_bitmap);
    }
    HDC screen = GetDC(nullptr);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    capture_bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    capture_dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    if (!capture_bitmap || !capture_dc) {
        capture_dc = nullptr;
        return false;
    }
    SelectObject(capture_dc, capture_bitmap);
    capture_bits = static_cast<const unsigned char*>(bits);
    capture_width = width;
    capture_height = height;
    return true;
}

}  // namespace

bool capture(const RECT& area, std::vector<unsigned char>* rgb, double* before, double* after) {
    const int left = area.left;
    const int top = area.top;
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width <= 0 || height <= 0 || !ensure_capture_surface(width, height)) {
        return false;
    }
    *before = now_ms();
    HDC screen = GetDC(nullptr);
    BOOL copied = BitBlt(capture_dc, 0, 0, width, height, screen, left, top, SRCCOPY);
    ReleaseDC(nullptr, screen);
    // GDI may batch drawing calls; the flush makes sure the copy has reached the bitmap before its
    // memory is read directly, and before the second time is taken.
    GdiFlush();
    *after = now_ms();
    if (!copied) {
        return false;
    }
    rgb->resize(static_cast<size_t>(width) * height * BYTES_PER_PIXEL);
    unsigned char* out = rgb->data();
    for (int y = 0; y < height; y++) {
        // Rows are as wide as the kept surface, not the area asked for. With a surface 800 pixels
        // wide and an area 100 wide, row 2 starts at byte 2 * 800 * 4 = 6400. At 4 bytes a pixel,
        // rows need no alignment padding.
        const unsigned char* row = capture_bits + static_cast<size_t>(y) * capture_width * 4;
        for (int x = 0; x < width; x++) {
            *out++ = row[x * 4 + 2];  // the DIB holds blue, green, red, pad
            *out++ = row[x * 4 + 1];
            *out++ = row[x * 4];
        }
    }
    return true;
}

namespace {

struct WindowSearch {
    DWORD process_id;
    bool with_menus;
    std::vector<HWND>* found;
};

BOOL CALLBACK collect_window(HWND window, LPARAM parameter) {
    const WindowSearch* search = reinterpret_cast<const WindowSearch*>(parameter);
    DWORD process_id = 0;
    GetWindowThreadProcessId(window, &process_id);
    // #32768 is the system's window class for popup menus, which are top-level windows of the
    // process too.
    if (process_id == search->process_id && IsWindowVisible(window) &&
        (search->with_menus || window_class(window) != L"#32768")) {
        search->found->push_back(window);
    }
    return TRUE;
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
    // The left arrow, with scan code 0x4B, gives 0x004B0001 here; the extended bit makes it
    // 0x014B0001, and a release without Alt 0xC14B0001.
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

HWND first_push_button(HWND dialog) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // The button kind is a number in the low style bits, not a set of flags, so it is masked
        // out and compared whole. Check boxes and group boxes share the Button class and are
        // passed over here.
        const LONG type = GetWindowLongW(child, GWL_STYLE) & BS_TYPEMASK;
        if (window_class(child) == L"Button" &&
            (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON)) {
            return child;
        }
    }
    return nullptr;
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

bool start_game(const std::wstring& exe_path, const std::wstring& failure, GameProcess* game) {
    // The game inherits the agent's environment: the failure is set there for its start only.
    SetEnvironmentVariableW(L"SORAKUSU_FAIL_START", failure.empty() ? nullptr : failure.c_str());
    std::wstring command_line = L"\"" + exe_path + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION created = {};
    // CreateProcessW may write into its command line, so it gets the string's own buffer, not a
    // constant. The quotes keep a path with spaces as one argument.
    const bool started = CreateProcessW(exe_path.c_str(), &command_line[0], nullptr, nullptr, FALSE,
                                        0, nullptr, nullptr, &startup, &created);
    SetEnvironmentVariableW(L"SORAKUSU_FAIL_START", nullptr);
    if (!started) {
        return false;
    }
    CloseHandle(created.hThread);
    // The process handle stays open and passes to the caller; main_window stays null, since no
    // window has been looked for yet.
    game->process = created.hProcess;
    game->process_id = created.dwProcessId;
    game->thread_id = created.dwThreadId;
    game->main_window = nullptr;
    return true;
}

std::vector<HWND> process_windows(DWORD process_id, bool with_menus) {
    std::vector<HWND> found;
    WindowSearch search = {process_id, with_menus, &found};
    EnumWindows(collect_window, reinterpret_cast<LPARAM>(&search));
    return found;
}

std::wstring window_text(HWND window) {
    wchar_t text[TEXT_CAPACITY] = L"";
    DWORD_PTR copied = 0;
    // GetWindowTextW does not fetch a control's text from another process, so the message is sent
    // itself. A timeout gives an empty string, the same as a window without text; longer texts are
    // cut to 511 characters.
    if (!SendMessageTimeoutW(window, WM_GETTEXT, TEXT_CAPACITY, reinterpret_cast<LPARAM>(text),
                             SMTO_NORMAL, MESSAGE_TIMEOUT_MS, &copied)) {
        text[0] = 0;
    }
    text[TEXT_CAPACITY - 1] = 0;
    return text;
}

std::wstring window_class(HWND window) {
    wchar_t text[TEXT_CAPACITY] = L"";
    if (!GetClassNameW(window, text, TEXT_CAPACITY)) {
        text[0] = 0;
    }
    return text;
}

HWND keyboard_window(DWORD thread_id) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(thread_id, &info)) {
        return nullptr;
    }
    return info.hwndFocus ? info.hwndFocus : info.hwndActive;
}

void post_click(HWND window, int x, int y) {
    // Windows keeps real mouse input from disabled windows, but a posted message would still
    // arrive, so the test is made here.
    if (!IsWindowEnabled(window)) {
        return;
    }
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

bool send_click(HWND window, int x, int y) {
    // A click that goes nowhere leaves nothing to wait for, so it counts as handled.
    if (!IsWindowEnabled(window)) {
        return true;
    }
    DWORD_PTR result = 0;
    const bool handled = SendMessageTimeoutW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y),
                                             SMTO_NORMAL, MESSAGE_TIMEOUT_MS, &result) != 0;
    SendMessageTimeoutW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y), SMTO_NORMAL, MESSAGE_TIMEOUT_MS,
                        &result);
    return handled;
}

void post_key(HWND window, int virtual_key, bool alt) {
    if (alt) {
        post_key_message(window, WM_SYSKEYDOWN, VK_MENU, true, false);
    }
    post_key_message(window, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, virtual_key, alt, false);
    post_key_message(window, alt ? WM_SYSKEYUP : WM_KEYUP, virtual_key, alt, true);
    if (alt) {
        // Alt goes up last, as a plain WM_KEYUP with the context bit clear, because Alt is no
        // longer held by then.
        post_key_message(window, WM_KEYUP, VK_MENU, false, true);
    }
}

bool wait_until_posted_handled(HWND dialog) {
    HWND button = first_push_button(dialog);
    const double deadline = now_ms() + MESSAGE_TIMEOUT_MS;
    for (int round = 0; round < BARRIER_ROUNDS; round++) {
        // Posted messages are taken in order, so once a new button state shows, everything posted
        // earlier has been taken too. A button already pushed could match the first step at once,
        // but the release after it needs a real change. The last step leaves the button released.
        for (const bool pressed : PRESSED_THEN_RELEASED) {
            if (!button || !PostMessageW(button, BM_SETSTATE, pressed ? TRUE : FALSE, 0)) {
                return false;
            }
            bool answered = true;
            const bool seen = wait_until(
                [&] {
                    DWORD_PTR state = 0;
                    // A sent message does not queue behind posted ones, so it can report the old
                    // state; hence the repeated asking. No answer also ends the wait, and the test
                    // below tells the two apart.
                    answered = SendMessageTimeoutW(button, BM_GETSTATE, 0, 0, SMTO_NORMAL,
                                                   MESSAGE_TIMEOUT_MS, &state) != 0;
                    return !answered || ((state & BST_PUSHED) != 0) == pressed;
                },
                deadline - now_ms());
            if (!seen || !answered) {
                return false;
            }
        }
    }
    return true;
}

void real_click(int x, int y) {
    // The pointer is put there first and must stay there for a while: Wine learns the X
    // pointer's moves late, and a move it had not yet taken in could still put the pointer
    // back, so that the button would go down at the pointer's old place.
    int still = 0;
    wait_until(
        [&] {
            POINT at = {};
            if (GetCursorPos(&at) && at.x == x && at.y == y) {
                // Only looks in a row count: one look that finds the pointer elsewhere puts it
                // back and starts again from 0. Five good looks span four sleeps, about 20 ms or
                // more.
                still++;
            } else {
                SetCursorPos(x, y);
                still = 0;
            }
            return still >= POINTER_STILL_CHECKS;
        },
        MESSAGE_TIMEOUT_MS);
    INPUT inputs[2] = {};
    inputs[0].type = inputs[1].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    // Neither event carries a move, so the button acts wherever the pointer is. Passing both in
    // one call keeps other input from coming between press and release.
    SendInput(2, inputs, sizeof inputs[0]);
}
