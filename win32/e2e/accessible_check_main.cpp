// The program's accessible board checked in this process (board_accessible_check.cpp), its
// checks printed one a line for the suite's Windows driver. Exit code 0 when all passed.
#include <cstdio>

#include "win32/e2e/board_accessible_check.h"
#include "win32/e2e/report.h"

namespace {

int failures = 0;

}  // namespace

bool check(bool ok, const char* what, const char* expected, const char* saw) {
    if (ok) {
        printf("ok   %s\n", what);
    } else {
        failures++;
        printf("FAIL %s\n     expected: %s\n     saw:      %s\n", what, expected, saw);
    }
    fflush(stdout);
    return ok;
}

int wmain() {
    check_board_accessible_in_process();
    return failures == 0 ? 0 : 1;
}
