// Access to the running game from another process under the same Wine: starting it, finding
// its windows, reading their texts, pressing their buttons, posting clicks and reading pixels.
// Everything goes through the W functions, so texts arrive as UTF-16 whatever the locale.
#pragma once

#include <windows.h>

#include <cstdint>

constexpr int TEXT_CAPACITY = 256;
constexpr int MESSAGE_TIMEOUT_MS = 3000;  // for every synchronous message to the game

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
// A key press delivered to a dialog's modal loop.
void post_key(HWND window, int virtual_key);
// Clicks a dialog's button and returns at once (for buttons that close the dialog).
void post_button_click(HWND dialog, int control_id);
// Clicks a dialog's button and returns once it has been handled.
bool send_button_click(HWND dialog, int control_id);
// BST_CHECKED, BST_UNCHECKED, or -1 when the control cannot be asked.
int button_state(HWND dialog, int control_id);

// The client area of the window, as it shows on the screen now.
bool capture_client(HWND window, Picture* picture);
// The whole screen (the virtual desktop).
bool capture_screen(Picture* picture);
bool save_bmp(const Picture& picture, const wchar_t* path);
