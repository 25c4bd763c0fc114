// The program's accessible board checked in this process (board_accessible_check.cpp), its
// checks printed one a line for the suite's Windows driver. Exit code 0 when all passed.
#include "win32/e2e/board_accessible_check.h"
#include "win32/e2e/report.h"

int wmain() {
    check_board_accessible_in_process();
    return check_failures() == 0 ? 0 : 1;
}
