// Access to the running game from another process under the same Wine: starting it, finding
// its windows, reading their texts, pressing their buttons, posting clicks and reading pixels.
// Everything goes through the W functions, so texts arrive as UTF-16 whatever the locale.
#pragma once

#include <windows.h>

#include <cstdint>

constexpr int TEXT_CAPACITY = 256;
// Bounds every synchronous message to the game: long enough for a heavily loaded machine.
constexpr int MESSAGE_TIMEOUT_MS = 30000;

// Largest picture the driver reads back: the whole virtual desktop or a maximised client area.
constexpr int MAX_PICTURE_WIDTH = 2048;
constexpr int MAX_PICTURE_HEIGHT = 1536;

struct Picture {
    int width;
    int height;
    uint32_t pixels[MAX_PICTURE_WIDTH * MAX_PICTURE_HEIGHT];  // 0xRRGGBB, row after row
};

inline uint32_t pixel_at(const Picture& picture, int x, int y) {
    return picture.pixels[y * picture.width + x];
}

struct GameProcess {
    HANDLE process;
    DWORD process_id;
    DWORD thread_id;  // the program's only thread, which owns all its windows
    HWND main_window;
};

// Milliseconds on a steady clock.
double now_ms();
void pause_ms(int ms);

// Starts the game's exe; true when the process was created.
bool start_game(const wchar_t* exe_path, GameProcess* game);
// Waits for the process to end; true with its exit code when it ended in time.
bool wait_for_exit(const GameProcess& game, int timeout_ms, DWORD* exit_code);
// Ends a game that is still running after a failed scenario, and closes the handle.
void finish_game_process(GameProcess* game);

// The visible top-level window of the process with the given class, or null.
HWND find_process_window(DWORD process_id, const wchar_t* class_name);
// A visible dialog (class #32770) of the process, owned by owner, with this caption, or null.
HWND find_box(DWORD process_id, HWND owner, const wchar_t* caption);
HWND wait_for_box(DWORD process_id, HWND owner, const wchar_t* caption, int timeout_ms);
// Every such dialog, at most capacity of them, top of the z-order first; returns how many.
int find_boxes(DWORD process_id, HWND owner, const wchar_t* caption, HWND* boxes, int capacity);
// Any visible top-level window of the process other than the main window, or null.
HWND find_other_window(DWORD process_id, HWND main_window);
// True once the window has been destroyed or hidden.
bool wait_until_closed(HWND window, int timeout_ms);

void window_text(HWND window, wchar_t* text, int capacity);
void window_class(HWND window, wchar_t* text, int capacity);
// The text of a message box: its text Static child.
void message_box_text(HWND box, wchar_t* text, int capacity);
// How many Button children the box has, their ids in ids[], and whether it shows an icon.
int message_box_buttons(HWND box, int* ids, int capacity);
bool message_box_has_icon(HWND box);
// UTF-16 to UTF-8 for the log.
void to_utf8(const wchar_t* text, char* out, int capacity);

// Menu command, as the menu sends it.
void post_command(HWND main_window, int command_id);
// The title bar's close box and maximise/restore boxes send these system commands.
void post_system_command(HWND window, int command);
// A left click at a client point, as the mouse delivers it; returns at once.
void post_click(HWND main_window, int x, int y);
// A left click that returns once the game has handled it; false if it did not in time.
bool send_click(HWND main_window, int x, int y);
// The window that gets the keyboard's input in the game's thread: the focus window, else the
// active window.
HWND keyboard_window(DWORD thread_id);
// A key pressed and released as the keyboard delivers it: WM_KEYDOWN and WM_KEYUP posted to the
// keyboard window, with the scan code and the extended-key bit. Returns at once.
void press_key(DWORD thread_id, int virtual_key);
// The same to a given window (the keyboard window looked up once, before deciding on the key).
void type_key(HWND window, int virtual_key);
// The same with Alt held down, as menu mnemonics are typed: WM_SYSKEYDOWN and WM_SYSKEYUP.
void press_alt_key(DWORD thread_id, int virtual_key);
// Returns once the dialog's thread has handled every message posted to it before this call:
// two rounds of BM_SETSTATE posted to the dialog's button (pressed look on, then off) and seen
// through BM_GETSTATE. A message handled in the meantime may have posted one more; the second
// round is behind that one too. false when the rounds did not come through in time.
bool wait_until_posted_handled(HWND dialog, int button_id, int timeout_ms);
// Clicks a dialog's button and returns at once (for buttons that close the dialog).
void post_button_click(HWND dialog, int control_id);
// Clicks a dialog's button and returns once it has been handled.
bool send_button_click(HWND dialog, int control_id);
// BST_CHECKED, BST_UNCHECKED, or -1 when the control cannot be asked.
int button_state(HWND dialog, int control_id);

// The client area of the window, as it shows on the screen now: the pixels were on the screen
// at some moment between the call and its return.
bool capture_client(HWND window, Picture* picture);
// The whole screen (the virtual desktop).
bool capture_screen(Picture* picture);
bool save_bmp(const Picture& picture, const wchar_t* path);
