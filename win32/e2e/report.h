// The driver's log: every check is printed with its outcome; a failing one says what it expected
// and what it saw and leaves a screenshot of the whole screen in the screens folder.
#pragma once

#include <cstdarg>

void report_start(const wchar_t* screens_folder);
// Counts the check; on failure prints expected and saw and saves fail-NN.bmp. Returns ok.
bool check(bool ok, const char* what, const char* expected, const char* saw);
bool check_text(const wchar_t* saw, const wchar_t* expected, const char* what);
bool check_number(long long saw, long long expected, const char* what);
// Writes <name>.bmp of the whole screen: the key moments a reviewer looks at.
void save_screenshot(const char* name);
void log_line(const char* format, ...) __attribute__((format(printf, 1, 2)));
int checks_run();
int checks_failed();
