// The program's accessible board (win32/board_accessible.cpp) run in this process on a window of
// its own, for what cannot be seen from outside the game: that a new game which looks like a
// move is not announced, and that a client still holding the objects after the window has gone
// gets CO_E_OBJNOTCONNECTED from every call (in the game the process ends with its window).
#pragma once

bool check_board_accessible_in_process();
