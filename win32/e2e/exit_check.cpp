// The program ends while a screen reader reads its board: the game is started, a reader thread
// asks for its board through Active Accessibility and reads the 64 names over and over, as a
// screen reader does, and meanwhile the exit is confirmed (the close request, then はい in the
// question). Each run must end with exit code 0, no crash, and every one of the reader's
// requests answered, the late ones with an error. Its checks are printed one a line for the
// suite's Windows driver (report.h).
//
//   sorakusu-exit-check.exe PROGRAM RUNS
#include <initguid.h>
#include <oleacc.h>
#include <windows.h>

#include <cstdio>
#include <cwchar>

#include "rules/board.h"
#include "win32/e2e/report.h"
#include "win32/win32_program.h"

namespace {

const wchar_t EXIT_TITLE[] = L"終了確認";
// Complete reads of the board before the exit is asked for, so that the reader is under way.
constexpr int READS_BEFORE_EXIT = 5;
// Waits, none of them a measure of speed: for the window, the question, the end, the reader.
constexpr DWORD START_TIMEOUT_MS = 60000;
constexpr DWORD QUESTION_TIMEOUT_MS = 30000;
constexpr DWORD EXIT_TIMEOUT_MS = 30000;
constexpr DWORD READER_TIMEOUT_MS = 30000;
constexpr DWORD POLL_MS = 10;
constexpr int TEXT_CAPACITY = 256;

struct Reader {
    HWND window;
    HANDLE program;
    volatile LONG complete_reads;
    // The first failure the reader was answered with, and how many requests failed.
    HRESULT first_failure;
    LONG failed_requests;
    LONG requests;
};

// One request: S_OK, or what the program (or COM on its behalf) answered.
HRESULT read_once(HWND window, Reader* reader) {
    IAccessible* table = nullptr;
    InterlockedIncrement(&reader->requests);
    HRESULT result = AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                                IID_IAccessible, reinterpret_cast<void**>(&table));
    for (LONG child = 1; SUCCEEDED(result) && child <= PLAYABLE_SQUARES; ++child) {
        VARIANT id;
        VariantInit(&id);
        id.vt = VT_I4;
        id.lVal = child;
        BSTR name = nullptr;
        InterlockedIncrement(&reader->requests);
        result = table->get_accName(id, &name);
        SysFreeString(name);
    }
    if (table != nullptr) {
        table->Release();
    }
    return result;
}

// Reads until a request fails after the program has gone, or the program is still there
// after the reader's time.
DWORD WINAPI read_board_until_gone(void* argument) {
    Reader* reader = static_cast<Reader*>(argument);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const DWORD started = GetTickCount();
    while (GetTickCount() - started < READER_TIMEOUT_MS) {
        const HRESULT result = read_once(reader->window, reader);
        if (SUCCEEDED(result)) {
            InterlockedIncrement(&reader->complete_reads);
            continue;
        }
        if (reader->failed_requests++ == 0) {
            reader->first_failure = result;
        }
        if (WaitForSingleObject(reader->program, 0) == WAIT_OBJECT_0) {
            break;
        }
    }
    CoUninitialize();
    return 0;
}

struct WindowSearch {
    DWORD process_id;
    const wchar_t* title;  // nullptr: the main window, by its class
    HWND found;
};

BOOL CALLBACK match_window(HWND window, LPARAM parameter) {
    WindowSearch* search = reinterpret_cast<WindowSearch*>(parameter);
    DWORD process_id = 0;
    GetWindowThreadProcessId(window, &process_id);
    if (process_id != search->process_id || !IsWindowVisible(window)) {
        return TRUE;
    }
    wchar_t text[TEXT_CAPACITY] = L"";
    if (search->title == nullptr) {
        GetClassNameW(window, text, TEXT_CAPACITY);
        if (wcscmp(text, MAIN_WINDOW_CLASS) != 0) {
            return TRUE;
        }
    } else {
        GetWindowTextW(window, text, TEXT_CAPACITY);
        if (wcscmp(text, search->title) != 0) {
            return TRUE;
        }
    }
    search->found = window;
    return FALSE;
}

HWND await_window(DWORD process_id, const wchar_t* title, DWORD timeout_ms) {
    const DWORD started = GetTickCount();
    while (GetTickCount() - started < timeout_ms) {
        WindowSearch search = {process_id, title, nullptr};
        EnumWindows(match_window, reinterpret_cast<LPARAM>(&search));
        if (search.found != nullptr) {
            return search.found;
        }
        Sleep(POLL_MS);
    }
    return nullptr;
}

void check_run(const wchar_t* program, int run) {
    char what[TEXT_CAPACITY];
    char saw[TEXT_CAPACITY];
    wchar_t command_line[MAX_PATH + 2];
    swprintf(command_line, MAX_PATH + 2, L"\"%ls\"", program);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(program, command_line, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        snprintf(what, sizeof what, "run %d: the program starts", run);
        snprintf(saw, sizeof saw, "error %lu", GetLastError());
        check(false, what, "started", saw);
        return;
    }
    Reader reader = {};
    reader.program = process.hProcess;
    reader.window = await_window(process.dwProcessId, nullptr, START_TIMEOUT_MS);
    HANDLE thread = nullptr;
    if (reader.window != nullptr) {
        thread = CreateThread(nullptr, 0, read_board_until_gone, &reader, 0, nullptr);
        const DWORD started = GetTickCount();
        while (reader.complete_reads < READS_BEFORE_EXIT &&
               GetTickCount() - started < START_TIMEOUT_MS) {
            Sleep(POLL_MS);
        }
        PostMessageW(reader.window, WM_CLOSE, 0, 0);
        HWND question = await_window(process.dwProcessId, EXIT_TITLE, QUESTION_TIMEOUT_MS);
        snprintf(what, sizeof what,
                 "run %d: the close request asks the exit question while "
                 "a reader reads the board",
                 run);
        if (check(question != nullptr, what, "the question open", "no question")) {
            PostMessageW(question, WM_COMMAND, IDYES, 0);
        }
    }
    const bool ended = WaitForSingleObject(process.hProcess, EXIT_TIMEOUT_MS) == WAIT_OBJECT_0;
    DWORD exit_code = STILL_ACTIVE;
    GetExitCodeProcess(process.hProcess, &exit_code);
    if (!ended) {
        TerminateProcess(process.hProcess, 1);
    }
    snprintf(what, sizeof what, "run %d: はい ends the program with exit code 0, no crash", run);
    snprintf(saw, sizeof saw, ended ? "exit code 0x%lx" : "still running (a crash box?)",
             exit_code);
    check(ended && exit_code == 0, what, "exit code 0x0", saw);
    if (thread != nullptr) {
        const bool reader_done = WaitForSingleObject(thread, READER_TIMEOUT_MS) == WAIT_OBJECT_0;
        snprintf(what, sizeof what,
                 "run %d: the reader's requests were all answered, the late "
                 "ones with an error",
                 run);
        snprintf(saw, sizeof saw,
                 "%ld complete reads of the board, %ld requests, %ld failed, "
                 "the first with 0x%08lx%s",
                 reader.complete_reads, reader.requests, reader.failed_requests,
                 static_cast<unsigned long>(reader.first_failure),
                 reader_done ? "" : ", a request still unanswered");
        check(
            reader_done && reader.complete_reads >= READS_BEFORE_EXIT && reader.failed_requests > 0,
            what, "every request answered, then an error", saw);
        printf("--   run %d: %s\n", run, saw);
        CloseHandle(thread);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: sorakusu-exit-check.exe PROGRAM RUNS\n");
        return 2;
    }
    const int runs = _wtoi(argv[2]);
    for (int run = 1; run <= runs; ++run) {
        check_run(argv[1], run);
    }
    return check_failures() == 0 ? 0 : 1;
}
