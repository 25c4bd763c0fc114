/*
 * Holds one COM reference to the game's accessible table and one WinEvent hook, and turns their
 * answers into plain cell numbers, UTF-8 text and HRESULTs. Data comes in two ways: the read
 * functions ask the table at once, while events gather in a buffer as on_win_event is called and
 * leave it through take_board_events. Both share the state below, which open_board_reader sets and
 * close_board_reader clears. Reads made without a table return E_POINTER. A successful call whose
 * answer has the wrong shape becomes E_UNEXPECTED, so callers need to test only the result.
 */
#include "win32/e2e/board_reader.h"

// Defines the GUIDs that oleacc.h declares, in this file only: mingw-w64's uuid library holds a
// wrong IID_IAccessible.
#include <initguid.h>
#include <oleacc.h>

#include "win32/win32_program.h"

namespace {

HWND game_window = nullptr;
IAccessible* table = nullptr;
HWINEVENTHOOK hook = nullptr;
// CoUninitialize must match a successful CoInitializeEx, S_FALSE included, and must not follow a
// failed one.
bool com_initialized = false;

// Filled by record and emptied by take_board_events on the same thread, so no lock is needed.
BoardEvent heard[BOARD_EVENT_CAPACITY];
int heard_count = 0;
bool events_lost = false;

VARIANT child_variant(LONG id) {
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = id;
    return child;
}

// Cell k is the table's child k + 1; child id 0 is the table itself.
int cell_of(LONG child) {
    // Child 1 gives cell 0 and child 64 gives cell 63; 0 and 65 both give NO_CELL.
    return child >= 1 && child <= PLAYABLE_SQUARES ? child - 1 : NO_CELL;
}
LONG child_of(int cell) {
    return cell + 1;
}

void record(BoardEventKind kind, int cell) {
    // When the buffer is full the newest events are dropped, and the flag stays set until the next
    // take reports it.
    if (heard_count == BOARD_EVENT_CAPACITY) {
        events_lost = true;
        return;
    }
    heard[heard_count++] = {kind, cell};
}

// Out of context: called in this thread, from its message queue, in the order the game raised
// the events.
void CALLBACK on_win_event(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD,
                           DWORD) {
    // The hook covers the whole process, so events of dialogs and message boxes arrive here too.
    if (window != game_window) {
        return;
    }
    const int cell = cell_of(child);
    // The live region has an object id of its own, so it is tested before everything but
    // OBJID_CLIENT is turned away.
    if (event == EVENT_OBJECT_LIVEREGIONCHANGED && object == ANNOUNCEMENT_OBJECT_ID) {
        record(MOVE_ANNOUNCED, NO_CELL);
    }
    if (object != OBJID_CLIENT) {
        return;
    }
    if (event == EVENT_OBJECT_NAMECHANGE && cell != NO_CELL) {
        record(CELL_RENAMED, cell);
    } else if (event == EVENT_OBJECT_FOCUS) {
        record(cell != NO_CELL ? CELL_FOCUSED : TABLE_FOCUSED, cell);
    } else if (event == EVENT_OBJECT_SELECTION && cell != NO_CELL) {
        record(CELL_SELECTED, cell);
    }
}

void to_utf8(BSTR text, char* out, int capacity) {
    out[0] = '\0';
    // A buffer that is too small makes the conversion return 0 and may leave the text without its
    // end, so the last byte is set to zero. A null text stays "".
    if (text != nullptr &&
        WideCharToMultiByte(CP_UTF8, 0, text, -1, out, capacity, nullptr, nullptr) == 0) {
        out[capacity - 1] = '\0';
    }
}

HRESULT read_name(IAccessible* object, LONG child, char* out, int capacity) {
    BSTR name = nullptr;
    const HRESULT result = object->get_accName(child_variant(child), &name);
    to_utf8(SUCCEEDED(result) ? name : nullptr, out, capacity);
    SysFreeString(name);
    return result;
}

// The property is a member pointer, so roles and states share this code. Either may legally come
// back as another type, such as a string; that gives 0 and E_UNEXPECTED.
HRESULT read_number(HRESULT (STDMETHODCALLTYPE IAccessible::*property)(VARIANT, VARIANT*),
                    LONG child, LONG* out) {
    VARIANT value;
    VariantInit(&value);
    const HRESULT result = (table->*property)(child_variant(child), &value);
    // Noted before VariantClear, which resets the type to VT_EMPTY.
    const bool number = value.vt == VT_I4;
    *out = number ? value.lVal : 0;
    VariantClear(&value);
    return SUCCEEDED(result) && !number ? E_UNEXPECTED : result;
}

// get_accFocus or get_accSelection as a cell, NO_CELL or TABLE_ITSELF.
HRESULT read_chosen_cell(HRESULT (STDMETHODCALLTYPE IAccessible::*property)(VARIANT*), int* cell) {
    VARIANT chosen;
    VariantInit(&chosen);
    const HRESULT result = (table->*property)(&chosen);
    *cell = NO_CELL;
    if (SUCCEEDED(result) && chosen.vt == VT_I4) {
        *cell = chosen.lVal == CHILDID_SELF ? TABLE_ITSELF : cell_of(chosen.lVal);
    }
    // VT_EMPTY is the proper answer for "nothing chosen" and leaves NO_CELL with success. A number
    // outside the table, such as 65, also leaves NO_CELL but is reported as E_UNEXPECTED, as is an
    // object.
    const bool understood = chosen.vt == VT_EMPTY || (chosen.vt == VT_I4 && *cell != NO_CELL);
    VariantClear(&chosen);
    return SUCCEEDED(result) && !understood ? E_UNEXPECTED : result;
}

// The children as AccessibleChildren enumerates them, which is how clients walk a table: 64
// simple elements, child ids 1 to 64 in order.
HRESULT read_children() {
    VARIANT children[PLAYABLE_SQUARES];
    LONG obtained = 0;
    const HRESULT result = AccessibleChildren(table, 0, PLAYABLE_SQUARES, children, &obtained);
    if (FAILED(result)) {
        return result;
    }
    // Fewer children than asked for give S_FALSE, which FAILED lets through, so the count is
    // compared as well. The loop goes on after a mismatch because each variant obtained must still
    // be cleared.
    bool in_order = obtained == PLAYABLE_SQUARES;
    for (LONG i = 0; i < obtained; i++) {
        in_order = in_order && children[i].vt == VT_I4 && children[i].lVal == child_of(i);
        VariantClear(&children[i]);
    }
    return in_order ? S_OK : E_UNEXPECTED;
}

}  // namespace

HRESULT open_board_reader(HWND main_window) {
    // Lets the reader be opened again for the next game process without leaking the earlier hook
    // or table.
    close_board_reader();
    com_initialized = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    game_window = main_window;
    heard_count = 0;
    events_lost = false;
    DWORD process_id = 0;
    GetWindowThreadProcessId(main_window, &process_id);
    // The range also takes in events between these two that are of no interest; on_win_event
    // ignores them. If getting the table fails afterwards, the hook stays until
    // close_board_reader.
    hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr,
                           on_win_event, process_id, 0, WINEVENT_OUTOFCONTEXT);
    if (hook == nullptr) {
        return HRESULT_FROM_WIN32(GetLastError());
    }
    return AccessibleObjectFromWindow(main_window, OBJID_CLIENT, IID_IAccessible,
                                      reinterpret_cast<void**>(&table));
}

HRESULT read_board(BoardReading* reading) {
    *reading = {};
    if (table == nullptr) {
        return E_POINTER;
    }
    // Each step runs only if those before it succeeded. After a failure the remaining fields are
    // zero, and a zero focused_cell means the first cell, not NO_CELL, so the result must be
    // checked first.
    HRESULT result = read_name(table, CHILDID_SELF, reading->name, CELL_TEXT_CAPACITY);
    if (SUCCEEDED(result)) {
        result = read_number(&IAccessible::get_accRole, CHILDID_SELF, &reading->role);
    }
    if (SUCCEEDED(result)) {
        result = table->get_accChildCount(&reading->child_count);
    }
    if (SUCCEEDED(result)) {
        result = read_children();
    }
    if (SUCCEEDED(result)) {
        result = read_cell_names(reading);
    }
    for (int cell = 0; cell < PLAYABLE_SQUARES && SUCCEEDED(result); cell++) {
        result = read_number(&IAccessible::get_accRole, child_of(cell), &reading->cell_roles[cell]);
        if (SUCCEEDED(result)) {
            result = read_number(&IAccessible::get_accState, child_of(cell),
                                 &reading->cell_states[cell]);
        }
    }
    if (SUCCEEDED(result)) {
        result = read_chosen_cell(&IAccessible::get_accFocus, &reading->focused_cell);
    }
    if (SUCCEEDED(result)) {
        result = read_chosen_cell(&IAccessible::get_accSelection, &reading->selected_cell);
    }
    return result;
}

// Touches nothing but the names, which read_board relies on, having filled other fields already.
// The game may rename cells between two calls, so one reading can mix two positions.
HRESULT read_cell_names(BoardReading* reading) {
    if (table == nullptr) {
        return E_POINTER;
    }
    HRESULT result = S_OK;
    for (int cell = 0; cell < PLAYABLE_SQUARES && SUCCEEDED(result); cell++) {
        result = read_name(table, child_of(cell), reading->cell_names[cell], CELL_TEXT_CAPACITY);
    }
    return result;
}

HRESULT read_focus(BoardReading* reading) {
    if (table == nullptr) {
        return E_POINTER;
    }
    HRESULT result = read_chosen_cell(&IAccessible::get_accFocus, &reading->focused_cell);
    if (SUCCEEDED(result)) {
        result = read_chosen_cell(&IAccessible::get_accSelection, &reading->selected_cell);
    }
    const int focused = reading->focused_cell;
    // NO_CELL and TABLE_ITSELF are both negative and have no entry in cell_states.
    if (SUCCEEDED(result) && focused >= 0) {
        result = read_number(&IAccessible::get_accState, child_of(focused),
                             &reading->cell_states[focused]);
    }
    return result;
}

HRESULT read_cell_places(RECT places[PLAYABLE_SQUARES]) {
    if (table == nullptr) {
        return E_POINTER;
    }
    HRESULT result = S_OK;
    for (int cell = 0; cell < PLAYABLE_SQUARES && SUCCEEDED(result); cell++) {
        LONG left = 0;
        LONG top = 0;
        LONG width = 0;
        LONG height = 0;
        result = table->accLocation(&left, &top, &width, &height, child_variant(child_of(cell)));
        // accLocation gives a size, not a corner: left 100 and width 50 make right 150, just past
        // the cell.
        places[cell] = {left, top, left + width, top + height};
    }
    return result;
}

HRESULT read_announcement(char* text, int capacity) {
    text[0] = '\0';
    IAccessible* region = nullptr;
    VARIANT child;
    VariantInit(&child);
    HRESULT result = AccessibleObjectFromEvent(
        game_window, static_cast<DWORD>(ANNOUNCEMENT_OBJECT_ID), CHILDID_SELF, &region, &child);
    // The variant tells which element of the region the event is about, and its number is passed
    // on to read_name.
    if (SUCCEEDED(result) && child.vt != VT_I4) {
        result = E_UNEXPECTED;
    }
    if (SUCCEEDED(result)) {
        result = read_name(region, child.lVal, text, capacity);
    }
    if (region != nullptr) {
        region->Release();
    }
    VariantClear(&child);
    return result;
}

int take_board_events(BoardEvent* events, int capacity) {
    MSG message;
    // The hook's calls are made while messages are fetched here, so heard is complete only once
    // the loop ends.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // With 10 events heard and room for 4, the first 4 are copied, the other 6 are dropped and -1
    // is returned.
    const bool lost = events_lost || heard_count > capacity;
    const int count = heard_count < capacity ? heard_count : capacity;
    for (int i = 0; i < count; i++) {
        events[i] = heard[i];
    }
    heard_count = 0;
    events_lost = false;
    return lost ? -1 : count;
}

HRESULT board_object_answer() {
    if (table == nullptr) {
        return E_POINTER;
    }
    LONG count = 0;
    return table->get_accChildCount(&count);
}

// The table is released before CoUninitialize, since its proxy must not be used afterwards. Each
// handle is reset, so a second call does nothing. UnhookWinEvent works only on the thread that set
// the hook.
void close_board_reader() {
    if (hook != nullptr) {
        UnhookWinEvent(hook);
        hook = nullptr;
    }
    if (table != nullptr) {
        table->Release();
        table = nullptr;
    }
    if (com_initialized) {
        CoUninitialize();
        com_initialized = false;
    }
    game_window = nullptr;
}
