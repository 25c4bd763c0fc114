/*
 * Counts and logs the results of checks, and tries to save a picture of the screen for each one
 * that fails. The text and number checks only format their values and hand the verdict to check,
 * which does the counting, the logging and the screenshot. report_start has to run first, since it
 * sets the folder the pictures go to.
 */
#include "win32/e2e/report.h"

#include <cstdio>
#include <cwchar>

#include "win32/e2e/board_picture.h"
#include "win32/e2e/game_access.h"

namespace {

constexpr int PATH_CAPACITY = 600;
constexpr int LINE_CAPACITY = 8192;

wchar_t screens[PATH_CAPACITY];
int run_count = 0;
int failed_count = 0;
constexpr int STILL_SCREEN_TRIES = 20;
constexpr int STILL_SCREEN_INTERVAL_MS = 100;
Picture screen_picture;
Picture previous_picture;

}  // namespace

void report_start(const wchar_t* screens_folder) {
    // The last element is not written, so its static zero ends a path that was cut off.
    wcsncpy(screens, screens_folder, PATH_CAPACITY - 1);
    // Without a buffer, lines already logged survive a crash.
    setvbuf(stdout, nullptr, _IONBF, 0);
}

void log_line(const char* format, ...) {
    // All calls share this buffer, so logging belongs on one thread; longer text is cut.
    static char line[LINE_CAPACITY];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    fputs(line, stdout);
    fputs("\n", stdout);
}

void save_screenshot(const char* name) {
    wchar_t wide_name[PATH_CAPACITY];
    if (!MultiByteToWideChar(CP_UTF8, 0, name, -1, wide_name, PATH_CAPACITY)) {
        wide_name[0] = 0;
    }
    wchar_t path[PATH_CAPACITY];
    swprintf(path, PATH_CAPACITY, L"%ls\\%ls.bmp", screens, wide_name);
    // A window that has just opened may still be painting: wait (briefly) for a still screen.
    bool captured = capture_screen(&screen_picture);
    // Up to 20 rounds of 100 ms, about 2 seconds, compare each capture with the one before; a
    // screen that does not settle is saved as last seen.
    for (int i = 0; captured && i < STILL_SCREEN_TRIES; i++) {
        pause_ms(STILL_SCREEN_INTERVAL_MS);
        captured = capture_screen(&previous_picture);
        if (!captured || same_picture(previous_picture, screen_picture)) {
            break;
        }
        screen_picture = previous_picture;
    }
    if (!captured || !save_bmp(screen_picture, path)) {
        log_line("   (could not save the screenshot %s)", name);
    }
}

bool check(bool ok, const char* what, const char* expected, const char* saw) {
    run_count++;
    if (ok) {
        log_line("ok   %s", what);
        return true;
    }
    failed_count++;
    char name[32];
    snprintf(name, sizeof name, "fail-%02d", failed_count);
    log_line("FAIL %s\n     expected: %s\n     saw:      %s\n     screenshot: %s.png", what,
             expected, saw, name);
    save_screenshot(name);
    return false;
}

bool check_text(const wchar_t* saw, const wchar_t* expected, const char* what) {
    // A UTF-16 unit takes at most 3 bytes in UTF-8, and the quotes add 2. These copies are for the
    // log alone; the comparison uses the wide strings.
    char expected_utf8[TEXT_CAPACITY * 3];
    char saw_utf8[TEXT_CAPACITY * 3];
    char quoted_expected[TEXT_CAPACITY * 3 + 2];
    char quoted_saw[TEXT_CAPACITY * 3 + 2];
    to_utf8(expected, expected_utf8, sizeof expected_utf8);
    to_utf8(saw, saw_utf8, sizeof saw_utf8);
    snprintf(quoted_expected, sizeof quoted_expected, "\"%s\"", expected_utf8);
    snprintf(quoted_saw, sizeof quoted_saw, "\"%s\"", saw_utf8);
    return check(wcscmp(saw, expected) == 0, what, quoted_expected, quoted_saw);
}

bool check_number(long long saw, long long expected, const char* what) {
    char expected_text[32];
    char saw_text[32];
    snprintf(expected_text, sizeof expected_text, "%lld", expected);
    snprintf(saw_text, sizeof saw_text, "%lld", saw);
    return check(saw == expected, what, expected_text, saw_text);
}

int checks_run() {
    return run_count;
}
int checks_failed() {
    return failed_count;
}
