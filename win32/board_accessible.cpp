// The board for assistive technology: a table of 8 x 8 cells, each named by its column, row and
// content ("4列3行 黒"), the cursor's cell focused and selected while the window has the keyboard
// focus, and one announcement per move ("黒が4列3行に置きました"). The cells are simple elements
// of the table (child ids 1 to 64, row by row), as the items of a list box are; a client reads
// their names as match control last told them (board_cell_name), and WinEvents tell clients
// what changed.
//
// A move is told through a live region, the object ANNOUNCEMENT_OBJECT_ID whose name is the move's
// sentence: on EVENT_OBJECT_LIVEREGIONCHANGED NVDA speaks the name as it is, and clients of UI
// Automation (Narrator) read the polite live setting, set as a dynamic annotation, through UI
// Automation's proxy for Active Accessibility.
#include "win32/win32_program.h"

// Defines the GUIDs that oleacc.h declares, in this file only: mingw-w64's uuid library holds a
// wrong IID_IAccessible.
#include <initguid.h>
#include <oleacc.h>

#include <cstdio>

#include "match/main_window.h"
#include "rules/board.h"
#include "view/board_scale.h"
#include "view/board_text.h"

namespace {

constexpr int NO_SQUARE = -1;
// Room for any name given out, in UTF-16 units (no more than its UTF-8 bytes).
constexpr int WIDE_TEXT_CAPACITY = MOVE_TEXT_CAPACITY;

// oleacc's dynamic annotation service and UI Automation's live setting property, whose values
// mingw-w64's headers leave out.
constexpr CLSID ANNOTATION_SERVICE_CLASS = {
    0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
constexpr GUID LIVE_SETTING_PROPERTY = {
    0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr LONG LIVE_SETTING_POLITE = 1;

// The window the objects speak for, the one source of it: null before it is created and after
// it is destroyed, and every call is refused then.
HWND board_window = nullptr;
// The cell holding the focused and selected states, or NO_SQUARE.
int focused_square = NO_SQUARE;
// The last move's sentence, UTF-8; empty before the first move.
char move_sentence[MOVE_TEXT_CAPACITY] = "";
// COM is started for the window's thread when a client first asks for an object, not before:
// under Wine that costs a tenth of a second or more, which a player without a screen reader
// would wait for at every start.
bool com_started = false;
bool com_initialized = false;
IAccPropServices* annotations = nullptr;

// Child id 0 (CHILDID_SELF) is the table itself.
LONG child_of(int index) {
    return index + 1;
}

// A child id from a client: the table itself (square NO_SQUARE) or one of its cells.
bool decode_child(const VARIANT& child, int* square) {
    if (child.vt != VT_I4 || child.lVal < CHILDID_SELF || child.lVal > PLAYABLE_SQUARES) {
        return false;
    }
    *square = child.lVal == CHILDID_SELF ? NO_SQUARE : child.lVal - 1;
    return true;
}

bool is_self(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

void set_number(VARIANT* variant, LONG value) {
    VariantInit(variant);
    variant->vt = VT_I4;
    variant->lVal = value;
}

HRESULT to_bstr(const char* text, BSTR* out) {
    wchar_t wide[WIDE_TEXT_CAPACITY];
    if (MultiByteToWideChar(CP_UTF8, 0, text, -1, wide, WIDE_TEXT_CAPACITY) == 0) {
        return E_FAIL;
    }
    *out = SysAllocString(wide);
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

// S_OK while the window is there, CO_E_OBJNOTCONNECTED after, as the objects of the system's
// own controls answer once their window has gone.
HRESULT connected() {
    return board_window != nullptr ? S_OK : CO_E_OBJNOTCONNECTED;
}
HRESULT unsupported(HRESULT answer = DISP_E_MEMBERNOTFOUND) {
    return board_window != nullptr ? answer : CO_E_OBJNOTCONNECTED;
}

void clear(BSTR* out) {
    *out = nullptr;
}
void clear(VARIANT* out) {
    VariantInit(out);
}
void clear(IDispatch** out) {
    *out = nullptr;
}
void clear(LONG* out) {
    *out = 0;
}
void clear(UINT* out) {
    *out = 0;
}

// How every answer begins: E_POINTER without a place for it, else the place is emptied; then
// CO_E_OBJNOTCONNECTED once the window has gone. S_OK when the call may go on.
template <typename Out>
HRESULT begin_answer(Out* out) {
    if (out == nullptr) {
        return E_POINTER;
    }
    clear(out);
    return connected();
}
// The same for a call about a child of the table; then E_INVALIDARG for no such child.
template <typename Out>
HRESULT begin_child_answer(Out* out, const VARIANT& child, int* square) {
    const HRESULT ready = begin_answer(out);
    if (ready != S_OK) {
        return ready;
    }
    return decode_child(child, square) ? S_OK : E_INVALIDARG;
}
// The same for a call about an object without children, which only CHILDID_SELF names.
template <typename Out>
HRESULT begin_self_answer(Out* out, const VARIANT& child) {
    const HRESULT ready = begin_answer(out);
    if (ready != S_OK) {
        return ready;
    }
    return is_self(child) ? S_OK : E_INVALIDARG;
}
// accLocation's four places, all needed, all emptied.
bool clear_location(LONG* left, LONG* top, LONG* width, LONG* height) {
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) {
        return false;
    }
    *left = *top = *width = *height = 0;
    return true;
}

// The client area in screen coordinates: where the board is.
void client_area_location(LONG* left, LONG* top, LONG* width, LONG* height) {
    POINT origin = {0, 0};
    ClientToScreen(board_window, &origin);
    RECT client;
    GetClientRect(board_window, &client);
    *left = origin.x;
    *top = origin.y;
    *width = client.right;
    *height = client.bottom;
}

LONG visibility_state() {
    return IsWindowVisible(board_window) ? 0 : STATE_SYSTEM_INVISIBLE;
}

// The cell beside square in a direction of accNavigate, or NO_SQUARE past the board's edge.
int neighbour(int square, LONG direction) {
    int column = table_column(square);
    int row = table_row(square);
    switch (direction) {
        case NAVDIR_NEXT:
            return square + 1 < PLAYABLE_SQUARES ? square + 1 : NO_SQUARE;
        case NAVDIR_PREVIOUS:
            return square > 0 ? square - 1 : NO_SQUARE;
        case NAVDIR_UP:
            --row;
            break;
        case NAVDIR_DOWN:
            ++row;
            break;
        case NAVDIR_LEFT:
            --column;
            break;
        case NAVDIR_RIGHT:
            ++column;
            break;
        default:
            return NO_SQUARE;
    }
    if (column < FIRST_LINE || column > LAST_LINE || row < FIRST_LINE || row > LAST_LINE) {
        return NO_SQUARE;
    }
    return table_index(column, row);
}

// What the table and the live region share: COM's interfaces, IDispatch without type
// information (clients call IAccessible through its vtable), and the members neither offers.
// The one table and the one live region are static: a client may hold them as long as it
// likes, so their memory is never given back.
class AccessibleObject : public IAccessible {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) ||
            IsEqualIID(iid, IID_IAccessible)) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
    ULONG STDMETHODCALLTYPE Release() override { return InterlockedDecrement(&references_); }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return begin_answer(count); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (info != nullptr) {
            *info = nullptr;
        }
        return unsupported(E_NOTIMPL);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return unsupported(E_NOTIMPL);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return unsupported(E_NOTIMPL);
    }

    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT, BSTR* value) override { return no_text(value); }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT, BSTR* description) override {
        return no_text(description);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override { return no_text(help); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, LONG* topic) override {
        if (topic != nullptr) {
            *topic = 0;
        }
        return no_text(file);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* shortcut) override {
        return no_text(shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT, BSTR* action) override {
        return no_text(action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG, VARIANT) override { return unsupported(); }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT) override { return unsupported(); }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return unsupported(); }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return unsupported(); }

private:
    static HRESULT no_text(BSTR* text) {
        const HRESULT ready = begin_answer(text);
        return ready != S_OK ? ready : DISP_E_MEMBERNOTFOUND;
    }

    LONG references_ = 0;
};

// The board: the window's client object, a table whose children are its 64 cells.
class BoardTable final : public AccessibleObject {
public:
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        const HRESULT ready = begin_answer(parent);
        if (ready != S_OK) {
            return ready;
        }
        return AccessibleObjectFromWindow(board_window, OBJID_WINDOW, IID_IDispatch,
                                          reinterpret_cast<void**>(parent));
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        const HRESULT ready = begin_answer(count);
        if (ready == S_OK) {
            *count = PLAYABLE_SQUARES;
        }
        return ready;
    }
    // The cells are simple elements: no object of their own.
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        int square = NO_SQUARE;
        const HRESULT ready = begin_child_answer(object, child, &square);
        if (ready != S_OK) {
            return ready;
        }
        return square != NO_SQUARE ? S_FALSE : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        int square = NO_SQUARE;
        const HRESULT ready = begin_child_answer(name, child, &square);
        if (ready != S_OK) {
            return ready;
        }
        return to_bstr(square == NO_SQUARE ? BOARD_NAME : board_cell_name(square), name);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        int square = NO_SQUARE;
        const HRESULT ready = begin_child_answer(role, child, &square);
        if (ready != S_OK) {
            return ready;
        }
        set_number(role, square == NO_SQUARE ? ROLE_SYSTEM_TABLE : ROLE_SYSTEM_CELL);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        int square = NO_SQUARE;
        const HRESULT ready = begin_child_answer(state, child, &square);
        if (ready != S_OK) {
            return ready;
        }
        LONG states = STATE_SYSTEM_FOCUSABLE | visibility_state();
        if (square == NO_SQUARE) {
            states |= focused_square != NO_SQUARE ? STATE_SYSTEM_FOCUSED : 0;
        } else {
            states |= STATE_SYSTEM_SELECTABLE;
            states |= square == focused_square ? STATE_SYSTEM_FOCUSED | STATE_SYSTEM_SELECTED : 0;
        }
        set_number(state, states);
        return S_OK;
    }
    // Empty (S_FALSE) while the window does not have the keyboard focus.
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
        const HRESULT ready = begin_answer(child);
        if (ready != S_OK) {
            return ready;
        }
        if (focused_square == NO_SQUARE) {
            return S_FALSE;
        }
        set_number(child, child_of(focused_square));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* child) override {
        return get_accFocus(child);
    }
    // The table covers the client area; a cell, its disc box as drawn at the window's density.
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override {
        if (!clear_location(left, top, width, height)) {
            return E_POINTER;
        }
        int square = NO_SQUARE;
        const HRESULT ready = begin_child_answer(left, child, &square);
        if (ready != S_OK) {
            return ready;
        }
        client_area_location(left, top, width, height);
        if (square != NO_SQUARE) {
            const DeviceBox box =
                disc_box_at(table_column(square), table_row(square), back_buffer_scale());
            *left += box.left;
            *top += box.top;
            *width = box.right - box.left;
            *height = box.bottom - box.top;
        }
        return S_OK;
    }
    // From a cell to the cell beside it or the next in reading order; from the table to its first
    // or last cell, or, like the system's own client object, to its siblings in the window.
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        int square = NO_SQUARE;
        const HRESULT ready = begin_child_answer(end, start, &square);
        if (ready != S_OK) {
            return ready;
        }
        if (direction <= NAVDIR_MIN || direction >= NAVDIR_MAX) {
            return E_INVALIDARG;
        }
        int target = NO_SQUARE;
        if (square != NO_SQUARE) {
            target = neighbour(square, direction);
        } else if (direction == NAVDIR_FIRSTCHILD) {
            target = 0;
        } else if (direction == NAVDIR_LASTCHILD) {
            target = PLAYABLE_SQUARES - 1;
        } else {
            return navigate_as_client(direction, start, end);
        }
        if (target == NO_SQUARE) {
            return S_FALSE;
        }
        set_number(end, child_of(target));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override {
        const HRESULT ready = begin_answer(child);
        if (ready != S_OK) {
            return ready;
        }
        POINT point = {x, y};
        ScreenToClient(board_window, &point);
        RECT client;
        GetClientRect(board_window, &client);
        if (!PtInRect(&client, point)) {
            return S_FALSE;
        }
        int column = 0;
        int row = 0;
        const bool on_square = square_at_point(static_cast<unsigned>(point.x),
                                               static_cast<unsigned>(point.y), &column, &row);
        set_number(child, on_square ? child_of(table_index(column, row)) : CHILDID_SELF);
        return S_OK;
    }

private:
    static HRESULT navigate_as_client(LONG direction, VARIANT start, VARIANT* end) {
        IAccessible* standard = nullptr;
        HRESULT result = CreateStdAccessibleObject(board_window, OBJID_CLIENT, IID_IAccessible,
                                                   reinterpret_cast<void**>(&standard));
        if (FAILED(result)) {
            return result;
        }
        result = standard->accNavigate(direction, start, end);
        standard->Release();
        return result;
    }
};

BoardTable board_table;

// The live region: read-only text, the last move's sentence, over the board it tells of.
class MoveAnnouncement final : public AccessibleObject {
public:
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        const HRESULT ready = begin_answer(parent);
        if (ready != S_OK) {
            return ready;
        }
        return board_table.QueryInterface(IID_IDispatch, reinterpret_cast<void**>(parent));
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        return begin_answer(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT, IDispatch** object) override {
        const HRESULT ready = begin_answer(object);
        return ready != S_OK ? ready : E_INVALIDARG;
    }
    // Nothing (S_FALSE) before the first move.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        const HRESULT ready = begin_self_answer(name, child);
        if (ready != S_OK) {
            return ready;
        }
        return move_sentence[0] == '\0' ? S_FALSE : to_bstr(move_sentence, name);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        const HRESULT ready = begin_self_answer(role, child);
        if (ready == S_OK) {
            set_number(role, ROLE_SYSTEM_STATICTEXT);
        }
        return ready;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        const HRESULT ready = begin_self_answer(state, child);
        if (ready == S_OK) {
            set_number(state, STATE_SYSTEM_READONLY | visibility_state());
        }
        return ready;
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return nothing(child); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* child) override { return nothing(child); }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override {
        if (!clear_location(left, top, width, height)) {
            return E_POINTER;
        }
        const HRESULT ready = begin_self_answer(left, child);
        if (ready == S_OK) {
            client_area_location(left, top, width, height);
        }
        return ready;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG, VARIANT, VARIANT* end) override {
        return nothing(end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG, LONG, VARIANT* child) override {
        return nothing(child);
    }

private:
    // VT_EMPTY and S_FALSE: there is no such object.
    static HRESULT nothing(VARIANT* out) {
        const HRESULT ready = begin_answer(out);
        return ready != S_OK ? ready : S_FALSE;
    }
};

MoveAnnouncement move_announcement;

// The polite live setting on the live region, for clients that read it through UI Automation.
// Where the annotation service is missing the region still raises its event.
void set_live_setting() {
    if (!com_initialized ||
        FAILED(CoCreateInstance(ANNOTATION_SERVICE_CLASS, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IAccPropServices, reinterpret_cast<void**>(&annotations)))) {
        annotations = nullptr;
        return;
    }
    VARIANT polite;
    set_number(&polite, LIVE_SETTING_POLITE);
    annotations->SetHwndProp(board_window, static_cast<DWORD>(ANNOUNCEMENT_OBJECT_ID), CHILDID_SELF,
                             LIVE_SETTING_PROPERTY, polite);
}

// Remote clients lose their proxies' stubs; a client in this process may go on calling, and
// every call is refused.
void disconnect(AccessibleObject* object) {
    if (com_started) {
        CoDisconnectObject(object, 0);
    }
}

void start_com() {
    com_started = true;
    com_initialized = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    set_live_setting();
}

}  // namespace

void create_board_accessible() {
    board_window = main_window;
    focused_square = NO_SQUARE;
    move_sentence[0] = '\0';
}

bool answer_board_accessible_request(WPARAM wparam, LPARAM lparam, LRESULT* result) {
    // The object id is a DWORD: on 64-bit Windows the upper half of lParam may hold anything.
    const LONG object_id = static_cast<LONG>(static_cast<DWORD>(lparam));
    AccessibleObject* object = nullptr;
    if (object_id == OBJID_CLIENT) {
        object = &board_table;
    } else if (object_id == ANNOUNCEMENT_OBJECT_ID) {
        object = &move_announcement;
    }
    if (object == nullptr || board_window == nullptr) {
        return false;
    }
    if (!com_started) {
        start_com();
    }
    *result = LresultFromObject(IID_IAccessible, wparam, object);
    return true;
}

// A client reads the new name when it asks (board_cell_name); it is told that it changed.
void name_board_cell(int index, const char*) {
    if (board_window != nullptr) {
        NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, board_window, OBJID_CLIENT, child_of(index));
    }
}

void announce(const char* sentence) {
    if (board_window == nullptr) {
        return;
    }
    std::snprintf(move_sentence, sizeof move_sentence, "%s", sentence);
    NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, board_window, ANNOUNCEMENT_OBJECT_ID,
                   CHILDID_SELF);
}

void focus_board_cell(int index, bool has_focus) {
    if (board_window == nullptr) {
        return;
    }
    const int now = has_focus ? index : NO_SQUARE;
    if (now == focused_square) {
        return;
    }
    focused_square = now;
    if (now != NO_SQUARE) {
        NotifyWinEvent(EVENT_OBJECT_FOCUS, board_window, OBJID_CLIENT, child_of(now));
        NotifyWinEvent(EVENT_OBJECT_SELECTION, board_window, OBJID_CLIENT, child_of(now));
    }
}

void release_board_accessible() {
    if (annotations != nullptr) {
        annotations->ClearHwndProps(board_window, static_cast<DWORD>(ANNOUNCEMENT_OBJECT_ID),
                                    CHILDID_SELF, &LIVE_SETTING_PROPERTY, 1);
        annotations->Release();
        annotations = nullptr;
    }
    // From here every call is refused, in this process as well.
    board_window = nullptr;
    disconnect(&board_table);
    disconnect(&move_announcement);
    focused_square = NO_SQUARE;
}

void shut_down_com() {
    if (com_initialized) {
        CoUninitialize();
    }
    com_started = false;
    com_initialized = false;
}
