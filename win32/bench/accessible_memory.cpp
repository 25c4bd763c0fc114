// Measures what a screen reader's requests cost the program that answers them, in the private
// memory of the answering process (its resident anonymous memory, RssAnon, which Wine's
// processes show in /proc through the drive Z:), under Wine:
//   accessible_memory READS GAME.exe     reads the game's board, then a control's
//   accessible_memory --serve            the control (started by the above)
// The control is a bare window whose WM_GETOBJECT for its client area answers, through the
// same LresultFromObject, the system's own accessible object for that window
// (CreateStdAccessibleObject): the same request and the same marshalling, with none of the
// game's code. For each server and each way of reading, a fresh server is started and READS
// requests are made; the server's private memory is printed before, after the reads, and after
// the reader has let go of everything.
#include <initguid.h>
#include <oleacc.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "rules/board.h"
#include "win32/win32_program.h"

namespace {

const wchar_t CONTROL_CLASS[] = L"accessible_memory_control";
constexpr DWORD START_TIMEOUT_MS = 60000;
constexpr DWORD SETTLE_MS = 2000;
constexpr DWORD POLL_MS = 10;

// ---- the control server ----

IAccessible* control_object = nullptr;

LRESULT CALLBACK control_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_GETOBJECT && static_cast<LONG>(static_cast<DWORD>(lparam)) == OBJID_CLIENT &&
        control_object != nullptr) {
        return LresultFromObject(IID_IAccessible, wparam, control_object);
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

int serve() {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    WNDCLASSEXW window_class = {};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = control_proc;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = CONTROL_CLASS;
    RegisterClassExW(&window_class);
    HWND window = CreateWindowExW(0, CONTROL_CLASS, L"control", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200,
                                  nullptr, nullptr, window_class.hInstance, nullptr);
    CreateStdAccessibleObject(window, OBJID_CLIENT, IID_IAccessible,
                              reinterpret_cast<void**>(&control_object));
    ShowWindow(window, SW_SHOW);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        DispatchMessageW(&message);
    }
    return 0;
}

// ---- the reader ----

enum Reading { REQUEST_ONLY, REQUEST_AND_NAMES, NAMES_ON_ONE_REFERENCE };
const Reading READINGS[] = {REQUEST_ONLY, REQUEST_AND_NAMES, NAMES_ON_ONE_REFERENCE};
const char* const READING_NAMES[] = {
    "fresh requests (AccessibleObjectFromWindow, Release)",
    "fresh requests, each with 64 names read",
    "one request, then 64 names read per round",
};

struct Server {
    const char* name;
    const char* file_name;  // its program's
    const wchar_t* path;
    const wchar_t* arguments;
    const wchar_t* window_class;
    LONG first_child;  // the game's cells are its children; the control has none
};

struct WindowSearch {
    DWORD process_id;
    const wchar_t* window_class;
    HWND found;
};

BOOL CALLBACK match_window(HWND window, LPARAM parameter) {
    WindowSearch* search = reinterpret_cast<WindowSearch*>(parameter);
    DWORD process_id = 0;
    GetWindowThreadProcessId(window, &process_id);
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    if (process_id == search->process_id && wcscmp(name, search->window_class) == 0) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// The text of a small file, or "".
std::string file_text(const std::wstring& path) {
    std::string text;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return text;
    }
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        text.append(buffer, got);
    }
    CloseHandle(file);
    return text;
}

bool ends_with(const std::string& text, const std::string& ending) {
    return text.size() >= ending.size() &&
           text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

// The Linux process that Wine runs the server in: the one whose command line is the server's
// program (its first word ends with the program's file name) and its argument, if it has one;
// its /proc folder, or "".
std::wstring unix_process(const char* program, const char* argument) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(L"Z:\\proc\\*", &found);
    std::wstring folder;
    if (search == INVALID_HANDLE_VALUE) {
        return folder;
    }
    do {
        if (found.cFileName[0] < L'0' || found.cFileName[0] > L'9') {
            continue;
        }
        const std::wstring candidate = std::wstring(L"Z:\\proc\\") + found.cFileName;
        // Wine pads the command line with NULs.
        std::string line = file_text(candidate + L"\\cmdline");
        line.erase(line.find_last_not_of('\0') + 1);
        line += '\0';
        const size_t end = line.find('\0');
        const std::string first = line.substr(0, end);
        const std::string rest = end == std::string::npos ? "" : line.substr(end + 1);
        if (ends_with(first, program) && rest == (*argument ? std::string(argument) + '\0' : "")) {
            folder = candidate;
        }
    } while (folder.empty() && FindNextFileW(search, &found));
    FindClose(search);
    return folder;
}

// RssAnon of the process, in KB.
long private_kb(const std::wstring& folder) {
    const std::string status = file_text(folder + L"\\status");
    const size_t at = status.find("RssAnon:");
    return at == std::string::npos ? -1 : std::atol(status.c_str() + at + sizeof "RssAnon:" - 1);
}

void read_names(IAccessible* object, LONG first_child) {
    for (LONG child = first_child; child < first_child + PLAYABLE_SQUARES; ++child) {
        VARIANT id;
        VariantInit(&id);
        id.vt = VT_I4;
        id.lVal = first_child == CHILDID_SELF ? CHILDID_SELF : child;
        BSTR name = nullptr;
        object->get_accName(id, &name);
        SysFreeString(name);
    }
}

void measure(const Server& server, Reading reading, int reads) {
    wchar_t command_line[2 * MAX_PATH];
    swprintf(command_line, 2 * MAX_PATH, L"\"%ls\" %ls", server.path, server.arguments);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(server.path, command_line, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        printf("%s: did not start\n", server.name);
        return;
    }
    WindowSearch search = {process.dwProcessId, server.window_class, nullptr};
    const DWORD started = GetTickCount();
    while (search.found == nullptr && GetTickCount() - started < START_TIMEOUT_MS) {
        Sleep(POLL_MS);
        EnumWindows(match_window, reinterpret_cast<LPARAM>(&search));
    }
    // One request first, so that COM is up on both sides before the first figure.
    IAccessible* first = nullptr;
    AccessibleObjectFromWindow(search.found, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                               reinterpret_cast<void**>(&first));
    if (first != nullptr) {
        first->Release();
    }
    Sleep(SETTLE_MS);
    char argument[64];
    WideCharToMultiByte(CP_UTF8, 0, server.arguments, -1, argument, sizeof argument, nullptr,
                        nullptr);
    const std::wstring folder = unix_process(server.file_name, argument);
    const long before = private_kb(folder);
    IAccessible* kept = nullptr;
    if (reading == NAMES_ON_ONE_REFERENCE) {
        AccessibleObjectFromWindow(search.found, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                   reinterpret_cast<void**>(&kept));
    }
    for (int read = 0; read < reads; ++read) {
        if (kept != nullptr) {
            read_names(kept, server.first_child);
            continue;
        }
        IAccessible* object = nullptr;
        if (SUCCEEDED(AccessibleObjectFromWindow(search.found, static_cast<DWORD>(OBJID_CLIENT),
                                                 IID_IAccessible,
                                                 reinterpret_cast<void**>(&object)))) {
            if (reading == REQUEST_AND_NAMES) {
                read_names(object, server.first_child);
            }
            object->Release();
        }
    }
    const long after = private_kb(folder);
    if (kept != nullptr) {
        kept->Release();
    }
    Sleep(SETTLE_MS);
    const long let_go = private_kb(folder);
    printf(
        "%-8s %-56s %5d: before %6ld KB, after %6ld KB (%+6ld bytes per read), "
        "after letting go %6ld KB\n",
        server.name, READING_NAMES[reading], reads, before, after, (after - before) * 1024 / reads,
        let_go);
    fflush(stdout);
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, START_TIMEOUT_MS);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 2 && wcscmp(argv[1], L"--serve") == 0) {
        return serve();
    }
    if (argc != 3) {
        fprintf(stderr, "usage: accessible_memory READS GAME.exe | accessible_memory --serve\n");
        return 2;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const int reads = _wtoi(argv[1]);
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const Server servers[] = {
        {"game", "sorakusu.exe", argv[2], L"", MAIN_WINDOW_CLASS, 1},
        {"control", "accessible_memory.exe", self, L"--serve", CONTROL_CLASS, CHILDID_SELF},
    };
    for (const Server& server : servers) {
        for (Reading reading : READINGS) {
            measure(server, reading, reads);
        }
    }
    CoUninitialize();
    return 0;
}
