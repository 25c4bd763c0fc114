// The running game's board as a screen reader finds it, from another process under the same
// Wine (or Windows): the table that the main window gives through Active Accessibility, its
// cells' names, roles and states, the focused and selected cell, the live region that tells each
// move, and the WinEvents the game raises for them, heard through an out-of-context hook.
//
// Self-contained: an end-to-end driver calls open_board_reader once the main window shows,
// read_board whenever it compares the board, take_board_events to collect what the game raised
// since the last call, read_announcement for the live region's text, and close_board_reader
// when the game is done with; board_object_answer, before closing, tells what the kept table
// answers (after the game's window has gone: an error, never a crash). Every call is made on
// the thread that opened the reader, which must not block for long while the reader is open:
// the hook's calls arrive through its messages, which take_board_events pumps.
#pragma once

#include <windows.h>

#include "rules/board.h"

// UTF-8 bytes of any name read, with its end; a longer name is cut short.
constexpr int CELL_TEXT_CAPACITY = 64;
// focused_cell and selected_cell when the table says that neither it nor a cell has them, and
// when it names itself.
constexpr int NO_CELL = -1;
constexpr int TABLE_ITSELF = -2;

// Cells are in the order the table gives its children, row by row from the top-left square.
constexpr int BOARD_SIDE = LAST_LINE - FIRST_LINE + 1;
inline int cell_at(int column, int row) {
    return (row - FIRST_LINE) * BOARD_SIDE + (column - FIRST_LINE);
}
inline int cell_column(int cell) {
    return cell % BOARD_SIDE + FIRST_LINE;
}
inline int cell_row(int cell) {
    return cell / BOARD_SIDE + FIRST_LINE;
}

// What the table says; each read fills its own part.
struct BoardReading {
    char name[CELL_TEXT_CAPACITY];
    LONG role;
    LONG child_count;
    int focused_cell;
    int selected_cell;
    char cell_names[PLAYABLE_SQUARES][CELL_TEXT_CAPACITY];
    LONG cell_roles[PLAYABLE_SQUARES];
    LONG cell_states[PLAYABLE_SQUARES];
};

// What the hook heard, in the order the game raised it.
enum BoardEventKind : int {
    CELL_RENAMED,    // EVENT_OBJECT_NAMECHANGE for a cell
    MOVE_ANNOUNCED,  // EVENT_OBJECT_LIVEREGIONCHANGED for the live region
    CELL_FOCUSED,    // EVENT_OBJECT_FOCUS for a cell
    CELL_SELECTED,   // EVENT_OBJECT_SELECTION for a cell
    TABLE_FOCUSED,   // EVENT_OBJECT_FOCUS for the table itself
};

struct BoardEvent {
    BoardEventKind kind;
    int cell;  // the cell's index as in BoardReading, or NO_CELL
};

// Room for the events between two takes: a whole game's names several times over.
constexpr int BOARD_EVENT_CAPACITY = 4096;

// Initialises COM for this thread, hooks the WinEvents of the window's process and gets the
// window's client object through AccessibleObjectFromWindow. S_OK, or the first failure.
HRESULT open_board_reader(HWND main_window);
// Everything: the table's name, role and children (as AccessibleChildren enumerates them), the
// children's names, roles and states, the focused and the selected cell. S_OK, or the first
// failure (E_UNEXPECTED for an answer that breaks the table's shape, such as a child that is an
// object of its own or a focus on no cell). About 200 calls across processes.
HRESULT read_board(BoardReading* reading);
// The 64 names only (64 calls).
HRESULT read_cell_names(BoardReading* reading);
// The focused and the selected cell, and the focused cell's states (three calls).
HRESULT read_focus(BoardReading* reading);
// Where each cell says it is (accLocation), in screen pixels, in the cells' order (64 calls).
HRESULT read_cell_places(RECT places[PLAYABLE_SQUARES]);
// The live region's name, asked for as a screen reader does on its event
// (AccessibleObjectFromEvent): S_OK with the text, S_FALSE with "" when it has none yet.
HRESULT read_announcement(char* text, int capacity);
// Pumps this thread's messages, then moves the events heard since the last take into events.
// Returns how many, or -1 when more came than BOARD_EVENT_CAPACITY (those are lost).
int take_board_events(BoardEvent* events, int capacity);
// What the table the reader holds answers now, to get_accChildCount.
HRESULT board_object_answer();
// Unhooks, lets go of the table and uninitialises COM.
void close_board_reader();
