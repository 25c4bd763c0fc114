// The checks of a test program run by the suite's Windows driver (accessible_check_main.cpp,
// exit_check.cpp): one line each on standard output, "ok   WHAT", or "FAIL WHAT" with what was
// expected and seen.
#pragma once

// Counts the check and prints its line; returns ok.
bool check(bool ok, const char* what, const char* expected, const char* saw);
// How many checks have failed so far.
int check_failures();
