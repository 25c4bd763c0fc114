// Times Windows programs from their start to their first painted window, in one run:
//   startup_probe ROUNDS NAME PROGRAM.exe WINDOW_CLASS [NAME PROGRAM.exe WINDOW_CLASS ...]
// Each round starts every program in turn (CreateProcess) and polls until a visible window of
// the class, owned by the new process, shows the board's green at a point of its client
// area on the screen; then the program is ended and the screen given time to clear. Prints
// each measurement, then per program the first (cold) start and the median of the others.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <vector>

namespace {

constexpr COLORREF BOARD_GREEN = RGB(0, 128, 0);
constexpr POINT PROBE_POINT = {8, 8};  // client coordinates: background in both programs
constexpr DWORD GIVE_UP_MS = 30000;
constexpr DWORD CLEAR_MS = 3000;

struct Program {
    const wchar_t* name;
    const wchar_t* path;
    const wchar_t* window_class;
    std::vector<double> start_ms;
};

double now_ms() {
    static LARGE_INTEGER frequency = {};
    if (frequency.QuadPart == 0) {
        QueryPerformanceFrequency(&frequency);
    }
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

bool shows_green(POINT screen_point) {
    HDC screen = GetDC(nullptr);
    const COLORREF pixel = GetPixel(screen, screen_point.x, screen_point.y);
    ReleaseDC(nullptr, screen);
    return pixel == BOARD_GREEN;
}

// Milliseconds from CreateProcess to the first paint, or a negative value on failure.
double time_start(const Program& program) {
    wchar_t command_line[MAX_PATH + 2];
    std::swprintf(command_line, MAX_PATH + 2, L"\"%ls\"", program.path);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    const double started = now_ms();
    if (!CreateProcessW(program.path, command_line, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::fwprintf(stderr, L"cannot start %ls (error %lu)\n", program.path, GetLastError());
        return -1;
    }
    double elapsed = -1;
    POINT screen_point = {};
    while (now_ms() - started < GIVE_UP_MS) {
        HWND window = FindWindowW(program.window_class, nullptr);
        DWORD owner = 0;
        if (window != nullptr) {
            GetWindowThreadProcessId(window, &owner);
        }
        if (owner == process.dwProcessId && IsWindowVisible(window)) {
            screen_point = PROBE_POINT;
            ClientToScreen(window, &screen_point);
            if (shows_green(screen_point)) {
                elapsed = now_ms() - started;
                break;
            }
        }
        Sleep(1);
    }
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // The next program must not find this one's green still on the screen.
    const double ended = now_ms();
    while (shows_green(screen_point) && now_ms() - ended < CLEAR_MS) {
        Sleep(10);
    }
    Sleep(200);
    return elapsed;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 5 || (argc - 2) % 3 != 0) {
        std::fwprintf(stderr, L"usage: startup_probe ROUNDS NAME PROGRAM.exe CLASS ...\n");
        return 2;
    }
    const int rounds = _wtoi(argv[1]);
    std::vector<Program> programs;
    for (int i = 2; i + 2 < argc; i += 3) {
        programs.push_back({argv[i], argv[i + 1], argv[i + 2], {}});
    }
    for (int round = 1; round <= rounds; ++round) {
        for (Program& program : programs) {
            const double ms = time_start(program);
            if (ms < 0) {
                std::fwprintf(stderr, L"%ls: no painted window within %lu ms\n", program.name,
                              GIVE_UP_MS);
                return 1;
            }
            program.start_ms.push_back(ms);
            std::wprintf(L"round %d  %-10ls %8.1f ms\n", round, program.name, ms);
            std::fflush(stdout);
        }
    }
    std::wprintf(L"\nstart to first painted window (%d rounds, alternating):\n", rounds);
    for (const Program& program : programs) {
        std::vector<double> warm(program.start_ms.begin() + 1, program.start_ms.end());
        std::wprintf(L"  %-10ls first %8.1f ms   median of the others %8.1f ms   best %8.1f ms\n",
                     program.name, program.start_ms[0], warm.empty() ? 0.0 : median(warm),
                     *std::min_element(program.start_ms.begin(), program.start_ms.end()));
    }
    return 0;
}
