/*
 * Prints each check's result at once and keeps a running count of failures, which is not reset.
 */
#include "win32/e2e/report.h"

#include <cstdio>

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
    // Piped output is buffered, so without this a later crash would lose lines already printed.
    fflush(stdout);
    return ok;
}

int check_failures() {
    return failures;
}
