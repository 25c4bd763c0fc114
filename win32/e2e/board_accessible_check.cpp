/*
 * Tests the accessible board from both ends within one process: it changes the game board and
 * raises renames and announcements as the program would, then reads them back as an accessibility
 * client. A window that is never shown creates the accessible objects, hands them out and releases
 * them through its window procedure. The reader is opened on that window, the board is changed,
 * and what was told is compared with what should have been. Two object references are then kept
 * past the window's destruction to see how late calls are answered. The global board and
 * main_window are shared with the code under test, so the board is saved first and put back at the
 * end.
 */
#include "win32/e2e/board_accessible_check.h"

#include <windows.h>

#include <oleacc.h>

#include <cstdio>
#include <cstring>

#include "match/board_cursor.h"
#include "rules/board.h"
#include "view/board_text.h"
#include "win32/e2e/board_reader.h"
#include "win32/e2e/report.h"
#include "win32/win32_program.h"

// What the accessible board reads from match control, the main window and the board view: the
// driver links none of them, and plays their part below.
int cursor_column = FIRST_LINE;
int cursor_row = FIRST_LINE;
// Null until check_window_proc receives WM_CREATE.
HWND main_window = nullptr;

double back_buffer_scale() {
    return 1.0;
}

// Describes the square from the current contents of board, so call it after the board has changed.
// The returned text lives in one static buffer that the next call overwrites; a caller that needs
// two names at once must copy the first.
const char* board_cell_name(int index) {
    static char name[SQUARE_TEXT_CAPACITY];
    describe_square(board, table_column(index), table_row(index), name);
    return name;
}

namespace {

const wchar_t CHECK_WINDOW_CLASS[] = L"sorakusu-accessible-check";
constexpr int CHECK_WINDOW_SIZE = 100;
constexpr int REPORT_CAPACITY = 1024;

// The main window's part in it: the objects are created with the window, answer WM_GETOBJECT and
// are released when it is destroyed.
LRESULT CALLBACK check_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    switch (message) {
        case WM_CREATE:
            // WM_CREATE arrives while CreateWindowExW is still running, before its caller has the
            // handle, so the handle is stored here, ahead of creating the objects.
            main_window = window;
            create_board_accessible();
            return 0;
        case WM_GETOBJECT:
            // On true, result holds the reply that carries the object to the asker and must be
            // returned unchanged. On false the request falls through to DefWindowProcW, as for any
            // window without an object of its own for that id.
            if (answer_board_accessible_request(wparam, lparam, &result)) {
                return result;
            }
            break;
        case WM_DESTROY:
            release_board_accessible();
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

// Passes on any success code, S_FALSE included, and reports the code in hex; E_FAIL, for example,
// appears as 0x80004005.
bool check_result(HRESULT result, const char* what) {
    char saw[32];
    snprintf(saw, sizeof saw, "0x%08lx", static_cast<unsigned long>(result));
    return check(SUCCEEDED(result), what, "success", saw);
}

// The renames and announcements raised since the last call, against the squares expected renamed
// (each once) and the number of announcements.
bool check_told(const int* squares, int square_count, int announcements, const char* what) {
    // Static, so the array takes no stack space. Entries past count may be left from an earlier
    // call and are not read.
    static BoardEvent events[BOARD_EVENT_CAPACITY];
    const int count = take_board_events(events, BOARD_EVENT_CAPACITY);
    // Counts rather than flags, so a cell renamed twice differs from one renamed once and fails
    // the comparison.
    int renamed[PLAYABLE_SQUARES] = {};
    int announced = 0;
    for (int i = 0; i < count; i++) {
        if (events[i].kind == CELL_RENAMED) {
            renamed[events[i].cell]++;
        } else if (events[i].kind == MOVE_ANNOUNCED) {
            announced++;
        }
    }
    int expected[PLAYABLE_SQUARES] = {};
    for (int i = 0; i < square_count; i++) {
        // The squares arrive as board indexes. Remainder and quotient by BOARD_WIDTH recover the
        // two coordinates from which cell_at gives the cell number that events use.
        expected[cell_at(squares[i] % BOARD_WIDTH, squares[i] / BOARD_WIDTH)]++;
    }
    char expected_text[REPORT_CAPACITY];
    char saw[REPORT_CAPACITY];
    int expected_length = snprintf(expected_text, sizeof expected_text,
                                   "%d announcement(s), renamed:", announcements);
    int saw_length = snprintf(saw, sizeof saw, "%d announcement(s), renamed:", announced);
    // A negative count means the events did not fit. The counting loop then runs zero times, and
    // this test keeps the empty tally from passing as "nothing was told".
    bool same = count >= 0 && announced == announcements;
    for (int cell = 0; cell < PLAYABLE_SQUARES; cell++) {
        same = same && renamed[cell] == expected[cell];
        // snprintf returns the length the whole text would need, so the running length can pass
        // the capacity: at 1020, a 9-byte entry makes it 1029 while the text is cut at 1023
        // characters. The loop condition then stops further writes, which would otherwise compute
        // a wrapped, huge remaining size. Only the report is shortened; the comparison above still
        // covers all cells.
        for (int k = 0; k < expected[cell] && expected_length < REPORT_CAPACITY; k++) {
            expected_length +=
                snprintf(expected_text + expected_length, sizeof expected_text - expected_length,
                         " %d列%d行", cell_column(cell), cell_row(cell));
        }
        for (int k = 0; k < renamed[cell] && saw_length < REPORT_CAPACITY; k++) {
            saw_length += snprintf(saw + saw_length, sizeof saw - saw_length, " %d列%d行",
                                   cell_column(cell), cell_row(cell));
        }
    }
    return check(same, what, expected_text, count < 0 ? "more events than the reader holds" : saw);
}

// The child argument that means the object itself rather than one of its children.
VARIANT self() {
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = CHILDID_SELF;
    return child;
}

// The interface method is a template argument, so each instantiation is a plain function taking
// just the object and fits the call column of EVERY_CALL. The same holds for the four templates
// after it.
template <HRESULT (STDMETHODCALLTYPE IAccessible::*property)(VARIANT, BSTR*)>
HRESULT text_of_self(IAccessible* object) {
    BSTR text = nullptr;
    const HRESULT result = (object->*property)(self(), &text);
    // The caller owns the returned string. SysFreeString accepts null, so a refused call needs no
    // separate path.
    SysFreeString(text);
    return result;
}

template <HRESULT (STDMETHODCALLTYPE IAccessible::*property)(VARIANT, VARIANT*)>
HRESULT value_of_self(IAccessible* object) {
    VARIANT value;
    VariantInit(&value);
    const HRESULT result = (object->*property)(self(), &value);
    // The value may hold a string or an object reference, which VariantClear frees or releases; on
    // a variant left empty it does nothing.
    VariantClear(&value);
    return result;
}

template <HRESULT (STDMETHODCALLTYPE IAccessible::*property)(VARIANT*)>
HRESULT chosen_child(IAccessible* object) {
    VARIANT value;
    VariantInit(&value);
    const HRESULT result = (object->*property)(&value);
    VariantClear(&value);
    return result;
}

template <HRESULT (STDMETHODCALLTYPE IAccessible::*action)(VARIANT)>
HRESULT act_on_self(IAccessible* object) {
    return (object->*action)(self());
}

template <HRESULT (STDMETHODCALLTYPE IAccessible::*change)(VARIANT, BSTR)>
HRESULT change_self(IAccessible* object) {
    // A null BSTR counts as an empty string, so this is a valid argument.
    return (object->*change)(self(), nullptr);
}

HRESULT type_info_count(IAccessible* object) {
    UINT count = 0;
    return object->GetTypeInfoCount(&count);
}

HRESULT type_info(IAccessible* object) {
    ITypeInfo* info = nullptr;
    const HRESULT result = object->GetTypeInfo(0, 0, &info);
    if (info != nullptr) {
        info->Release();
    }
    return result;
}

HRESULT ids_of_names(IAccessible* object) {
    // A writable array, because GetIDsOfNames takes non-const name pointers.
    wchar_t name[] = L"accName";
    LPOLESTR names[] = {name};
    DISPID id = 0;
    return object->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
}

// Reads the name through IDispatch, as a scripting client would, with no arguments passed.
HRESULT invoke_name(IAccessible* object) {
    DISPPARAMS none = {};
    VARIANT name;
    VariantInit(&name);
    const HRESULT result = object->Invoke(DISPID_ACC_NAME, IID_NULL, 0, DISPATCH_PROPERTYGET, &none,
                                          &name, nullptr, nullptr);
    VariantClear(&name);
    return result;
}

HRESULT parent(IAccessible* object) {
    IDispatch* parent = nullptr;
    const HRESULT result = object->get_accParent(&parent);
    if (parent != nullptr) {
        parent->Release();
    }
    return result;
}

HRESULT child_count(IAccessible* object) {
    LONG count = 0;
    return object->get_accChildCount(&count);
}

HRESULT first_child(IAccessible* object) {
    VARIANT first = self();
    // Child ids count from 1, since 0 is CHILDID_SELF.
    first.lVal = 1;
    IDispatch* child = nullptr;
    const HRESULT result = object->get_accChild(first, &child);
    if (child != nullptr) {
        child->Release();
    }
    return result;
}

HRESULT help_topic(IAccessible* object) {
    BSTR file = nullptr;
    LONG topic = 0;
    const HRESULT result = object->get_accHelpTopic(&file, self(), &topic);
    SysFreeString(file);
    return result;
}

HRESULT take_focus(IAccessible* object) {
    return object->accSelect(SELFLAG_TAKEFOCUS, self());
}

HRESULT location(IAccessible* object) {
    LONG left = 0;
    LONG top = 0;
    LONG width = 0;
    LONG height = 0;
    return object->accLocation(&left, &top, &width, &height, self());
}

HRESULT navigate_to_first_child(IAccessible* object) {
    VARIANT end;
    VariantInit(&end);
    const HRESULT result = object->accNavigate(NAVDIR_FIRSTCHILD, self(), &end);
    VariantClear(&end);
    return result;
}

HRESULT hit_test(IAccessible* object) {
    VARIANT hit;
    VariantInit(&hit);
    const HRESULT result = object->accHitTest(0, 0, &hit);
    VariantClear(&hit);
    return result;
}

// Pairs a call with the name printed for it when its result is not the expected one.
struct ObjectCall {
    const char* name;
    HRESULT (*call)(IAccessible* object);
};

// Every call a client can make on an object, each with plausible arguments.
// clang-format off
const ObjectCall EVERY_CALL[] = {
    // name                      call
    {"GetTypeInfoCount",         type_info_count},
    {"GetTypeInfo",              type_info},
    {"GetIDsOfNames",            ids_of_names},
    {"Invoke",                   invoke_name},
    {"get_accParent",            parent},
    {"get_accChildCount",        child_count},
    {"get_accChild",             first_child},
    {"get_accName",              text_of_self<&IAccessible::get_accName>},
    {"get_accValue",             text_of_self<&IAccessible::get_accValue>},
    {"get_accDescription",       text_of_self<&IAccessible::get_accDescription>},
    {"get_accRole",              value_of_self<&IAccessible::get_accRole>},
    {"get_accState",             value_of_self<&IAccessible::get_accState>},
    {"get_accHelp",              text_of_self<&IAccessible::get_accHelp>},
    {"get_accHelpTopic",         help_topic},
    {"get_accKeyboardShortcut",  text_of_self<&IAccessible::get_accKeyboardShortcut>},
    {"get_accFocus",             chosen_child<&IAccessible::get_accFocus>},
    {"get_accSelection",         chosen_child<&IAccessible::get_accSelection>},
    {"get_accDefaultAction",     text_of_self<&IAccessible::get_accDefaultAction>},
    {"accSelect",                take_focus},
    {"accLocation",              location},
    {"accNavigate",              navigate_to_first_child},
    {"accHitTest",               hit_test},
    {"accDoDefaultAction",       act_on_self<&IAccessible::accDoDefaultAction>},
    {"put_accName",              change_self<&IAccessible::put_accName>},
    {"put_accValue",             change_self<&IAccessible::put_accValue>},
};
// clang-format on

// After the window has gone: every call on the object a client still holds is refused.
bool check_every_call_refused(IAccessible* object, const char* what) {
    // Starts empty so that the report has valid text when nothing is appended.
    char saw[REPORT_CAPACITY] = "";
    int length = 0;
    for (const ObjectCall& call : EVERY_CALL) {
        const HRESULT result = call.call(object);
        // Success counts as a wrong answer here just as another error code does. Each wrong answer
        // adds text, so a length of zero means that all calls were refused.
        if (result != CO_E_OBJNOTCONNECTED && length < REPORT_CAPACITY) {
            length += snprintf(saw + length, sizeof saw - length, "%s 0x%08lx; ", call.name,
                               static_cast<unsigned long>(result));
        }
    }
    return check(length == 0, what, "CO_E_OBJNOTCONNECTED (0x800401fd) from every call", saw);
}

// Returns a reference the caller must release, or null on failure. The request reaches
// check_window_proc as WM_GETOBJECT, so the window must still exist.
IAccessible* object_of(HWND window, LONG object_id) {
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(object_id), IID_IAccessible,
                                          reinterpret_cast<void**>(&object)))) {
        return nullptr;
    }
    return object;
}

// Destroys the window itself once both reader checks at the top have passed; if one fails it
// returns early and leaves the window to the caller.
bool check_objects(HWND window) {
    if (!check_result(open_board_reader(window), "in-process: the reader gets the table")) {
        return false;
    }
    BoardReading reading;
    if (!check_result(read_board(&reading), "in-process: the table reads")) {
        return false;
    }
    check_told(nullptr, 0, 0, "in-process: nothing is told before the board changes");

    // Match control's part: a new game of one corner renames that cell and announces nothing
    // (it is no move); a move renames its cells and is announced once.
    place_handicap_corners(board, 1, BLACK);
    name_board_cell(table_index(FIRST_LINE, FIRST_LINE), board_cell_name(0));
    const int corner[] = {square_index(FIRST_LINE, FIRST_LINE)};
    bool ok = check_told(corner, 1, 0,
                         "in-process: a new game of one corner renames it, announcing nothing");
    // The move at (4, 3) is expected to change (4, 4) as well, so both cells are renamed below and
    // both are listed in move.
    play_move(board, 4, 3, BLACK);
    char expected[MOVE_TEXT_CAPACITY];
    describe_move(BLACK, 4, 3, expected);
    name_board_cell(table_index(4, 3), board_cell_name(table_index(4, 3)));
    name_board_cell(table_index(4, 4), board_cell_name(table_index(4, 4)));
    announce(expected);
    const int move[] = {square_index(4, 3), square_index(4, 4)};
    // check_told stands to the left of && so that it runs and reports even when an earlier check
    // has already made ok false. The later checks keep the same order.
    ok = check_told(move, 2, 1, "in-process: a move renames its squares and is announced once") &&
         ok;
    char text[CELL_TEXT_CAPACITY];
    const HRESULT read = read_announcement(text, sizeof text);
    // S_OK is required exactly, and strcmp is reached only then, so text is compared only after a
    // full success. The expected string is the very one passed to announce: this tests its
    // delivery, not its wording.
    ok = check(read == S_OK && std::strcmp(text, expected) == 0,
               "in-process: the live region names the move", expected, text) &&
         ok;

    // These references are separate from the reader's and must be taken before the window goes.
    // They keep the objects alive through WM_DESTROY, so the calls below reach live objects whose
    // window is gone.
    IAccessible* table = object_of(window, OBJID_CLIENT);
    IAccessible* region = object_of(window, ANNOUNCEMENT_OBJECT_ID);
    close_board_reader();
    ok = check(table != nullptr && region != nullptr,
               "in-process: a client keeps the table and the live region", "both", "not both") &&
         ok;
    // WM_DESTROY is handled before this returns, so release_board_accessible has already run when
    // the calls are tried.
    DestroyWindow(window);
    if (table != nullptr) {
        ok = check_every_call_refused(table, "in-process: after the window has gone, the table") &&
             ok;
        table->Release();
    }
    if (region != nullptr) {
        ok = check_every_call_refused(region,
                                      "in-process: after the window has gone, the live region") &&
             ok;
        region->Release();
    }
    return ok;
}

}  // namespace

bool check_board_accessible_in_process() {
    Board saved;
    // The source comes first and the destination second; the last copy in this function swaps them
    // to restore the game.
    copy_board_cells(board, saved);
    reset_board(board);
    // S_FALSE, meaning COM was already initialised on this thread, is a success too and needs its
    // own CoUninitialize. A failure, such as a different threading model already in force, must
    // not be balanced, hence the flag.
    const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW window_class = {};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = check_window_proc;
    window_class.hInstance = instance;
    window_class.lpszClassName = CHECK_WINDOW_CLASS;
    RegisterClassExW(&window_class);
    HWND window =
        CreateWindowExW(0, CHECK_WINDOW_CLASS, L"", WS_OVERLAPPEDWINDOW, 0, 0, CHECK_WINDOW_SIZE,
                        CHECK_WINDOW_SIZE, nullptr, nullptr, instance, nullptr);
    bool ok = check(window != nullptr, "in-process: a window with the accessible board", "created",
                    "CreateWindowExW failed");
    if (window != nullptr) {
        ok = check_objects(window);
        // True only when check_objects returned early. The window must be gone before its class
        // can be unregistered.
        if (IsWindow(window)) {
            DestroyWindow(window);
        }
    }
    UnregisterClassW(CHECK_WINDOW_CLASS, instance);
    shut_down_com();
    if (com) {
        CoUninitialize();
    }
    copy_board_cells(saved, board);
    return ok;
}
