// What the agent must do next to the game's windows, from another process under the same
// Wine: start the game, find its windows, read their texts and states, post its input in order
// with its other messages, and copy its pixels with exact times. Everything goes through the
// W functions, so texts arrive as UTF-16 whatever the locale.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Bounds every synchronous message to the game: long enough for a heavily loaded machine.
constexpr int MESSAGE_TIMEOUT_MS = 30000;

struct GameProcess {
    HANDLE process = nullptr;
    DWORD process_id = 0;
    DWORD thread_id = 0;  // the program's only thread, which owns all its windows
    HWND main_window = nullptr;
};

// Milliseconds on the steady clock every time of the agent is taken on.
double now_ms();

// How often the agent looks again while it waits for the game.
constexpr DWORD POLL_INTERVAL_MS = 5;

// The agent's one wait: asks done() a few milliseconds apart until it says true or timeout_ms
// has passed; returns its last answer.
template <typename Done>
bool wait_until(Done done, double timeout_ms) {
    const double deadline = now_ms() + timeout_ms;
    for (;;) {
        if (done()) {
            return true;
        }
        if (now_ms() > deadline) {
            return false;
        }
        Sleep(POLL_INTERVAL_MS);
    }
}

// Starts the game; with a failure named, the test build is made to fail that step of its start
// (SORAKUSU_FAIL_START in its environment).
bool start_game(const std::wstring& exe_path, const std::wstring& failure, GameProcess* game);
// The process's visible top-level windows, with or without its menus, the top one first.
std::vector<HWND> process_windows(DWORD process_id, bool with_menus);

std::wstring window_text(HWND window);
std::wstring window_class(HWND window);
// The window that gets the keyboard in the game's thread: its focus, else its active window.
HWND keyboard_window(DWORD thread_id);

// A left click at a client point, posted as the mouse delivers it (down, then up). A disabled
// window gets no mouse input, so while a modal box is open the click goes nowhere.
void post_click(HWND window, int x, int y);
// The same, returning once the game has handled it; false if it did not in time.
bool send_click(HWND window, int x, int y);
// A key pressed and released, posted to the keyboard window as the keyboard makes it
// (WM_KEYDOWN and WM_KEYUP, with Alt WM_SYSKEYDOWN and WM_SYSKEYUP and Alt's own messages).
void post_key(HWND window, int virtual_key, bool alt);
// Returns once the dialog's thread has handled every message posted to it before this call:
// two rounds of BM_SETSTATE posted to one of its push buttons (pressed look on, then off) and
// seen through BM_GETSTATE. false when the rounds did not come through in time.
bool wait_until_posted_handled(HWND dialog);
// A real mouse click at a screen point (SendInput), for the menu bar and its popups, which
// track the mouse themselves.
void real_click(int x, int y);

// A screen rectangle's pixels as RGB bytes, 3 a pixel, row after row; before and after are the
// clock just before and after the copy.
bool capture(const RECT& area, std::vector<unsigned char>* rgb, double* before, double* after);
