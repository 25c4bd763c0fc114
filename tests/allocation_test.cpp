// Counts heap allocations while whole games run through match control (the new-game command,
// clicks, the computer's ticks, passes, the end of the game) and requires none: the game
// logic works on global boards and fixed tables only.
//
// The counting replaces the global operator new and delete and the malloc family of this
// program, forwarding to the C library's own allocator. Under AddressSanitizer, which owns
// malloc itself, the sanitizer's allocation hook does the counting instead.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "match/new_game.h"
#include "match/turn_controller.h"
#include "rules/board.h"
#include "tests/window_services_double.h"
#include "view/board_geometry.h"

#if defined(__SANITIZE_ADDRESS__)
#define SORAKUSU_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SORAKUSU_ASAN 1
#endif
#endif

namespace {

bool counting = false;
long allocations = 0;

void note_allocation() {
    if (counting) {
        ++allocations;
    }
}

}  // namespace

#if defined(SORAKUSU_ASAN)

#include <sanitizer/allocator_interface.h>

namespace {

void on_malloc(const volatile void*, size_t) {
    note_allocation();
}
void on_free(const volatile void*) {}
[[maybe_unused]] const int hooks_installed =
    __sanitizer_install_malloc_and_free_hooks(on_malloc, on_free);

}  // namespace

#else

// glibc's allocator under its own names, so that the replacements below can forward to it.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* pointer);
}

extern "C" {

void* malloc(size_t size) {
    note_allocation();
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) {
    note_allocation();
    return __libc_calloc(count, size);
}

void* realloc(void* pointer, size_t size) {
    note_allocation();
    return __libc_realloc(pointer, size);
}

void* memalign(size_t alignment, size_t size) {
    note_allocation();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) {
    note_allocation();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** result, size_t alignment, size_t size) {
    note_allocation();
    void* pointer = __libc_memalign(alignment, size);
    if (pointer == nullptr) {
        return ENOMEM;
    }
    *result = pointer;
    return 0;
}

void free(void* pointer) {
    __libc_free(pointer);
}

}  // extern "C"

namespace {

void* allocate(size_t size, size_t alignment) {
    note_allocation();
    void* pointer = alignment > alignof(std::max_align_t) ? __libc_memalign(alignment, size)
                                                          : __libc_malloc(size);
    return pointer;
}

void* allocate_or_abort(size_t size, size_t alignment) {
    void* pointer = allocate(size == 0 ? 1 : size, alignment);
    if (pointer == nullptr) {
        std::abort();  // this test program has no use for bad_alloc
    }
    return pointer;
}

}  // namespace

void* operator new(size_t size) {
    return allocate_or_abort(size, 0);
}
void* operator new[](size_t size) {
    return allocate_or_abort(size, 0);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return allocate(size, 0);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    return allocate(size, 0);
}
void* operator new(size_t size, std::align_val_t alignment) {
    return allocate_or_abort(size, static_cast<size_t>(alignment));
}
void* operator new[](size_t size, std::align_val_t alignment) {
    return allocate_or_abort(size, static_cast<size_t>(alignment));
}
void operator delete(void* pointer) noexcept {
    __libc_free(pointer);
}
void operator delete[](void* pointer) noexcept {
    __libc_free(pointer);
}
void operator delete(void* pointer, size_t) noexcept {
    __libc_free(pointer);
}
void operator delete[](void* pointer, size_t) noexcept {
    __libc_free(pointer);
}
void operator delete(void* pointer, std::align_val_t) noexcept {
    __libc_free(pointer);
}
void operator delete[](void* pointer, std::align_val_t) noexcept {
    __libc_free(pointer);
}
void operator delete(void* pointer, size_t, std::align_val_t) noexcept {
    __libc_free(pointer);
}
void operator delete[](void* pointer, size_t, std::align_val_t) noexcept {
    __libc_free(pointer);
}

#endif

namespace {

// Kept where the compiler cannot see them unused, so that the allocations below stay.
void* volatile kept_pointer = nullptr;

// The counter sees both ways into the heap; without this the zero below would prove nothing.
TEST(AllocationCounter, SeesNewAndMalloc) {
    allocations = 0;
    counting = true;
    kept_pointer = new int(7);
    delete static_cast<int*>(kept_pointer);
    kept_pointer = std::malloc(16);
    std::free(kept_pointer);
    counting = false;
    EXPECT_EQ(allocations, 2);
}

unsigned centre_pixel(int line) {
    return SQUARE_PITCH * line + DISC_DIAMETER / 2;
}

SettingsButtons settings(bool vs_cpu, bool black, bool second, int handicap_colour = 0,
                         int corners = 0) {
    SettingsButtons b = {};
    b.vs_cpu = vs_cpu;
    b.colour_black = black;
    b.second = second;
    b.handicap = handicap_colour != 0;
    b.handicap_black = handicap_colour == BLACK;
    b.handicap_white = handicap_colour == WHITE;
    if (corners > 0) {
        b.corners[corners - 1] = true;
    }
    return b;
}

// Plays one game to its end through the entry points: a Cancel first, then OK with the given
// buttons; the people click a non-move now and then and otherwise the n-th marked square
// (n taken from a fixed sequence); the computer plays on its ticks. Returns the moves made.
int play_whole_game(const SettingsButtons& buttons) {
    double_set_dialog_cancel();
    handle_new_game();
    double_set_dialog_ok(buttons);
    handle_new_game();
    unsigned sequence = 12345;
    int moves = 0;
    for (int step = 0; turn != NO_GAME && step < 1000; ++step) {
        if (turn == computer_colour) {
            double_advance_ms(COMPUTER_DELAY_MS);
            ++moves;
            continue;
        }
        sequence = sequence * 1103515245u + 12345u;
        if (sequence % 5 == 0) {
            handle_click(0, 0);  // not a move
            continue;
        }
        int marked[PLAYABLE_SQUARES];
        int count = 0;
        for (int i = 0; i < BOARD_CELLS; ++i) {
            if (board[i] == MARK) {
                marked[count++] = i;
            }
        }
        if (count == 0) {
            break;  // cannot happen while a game runs; the test then fails on turn
        }
        const int i = marked[(sequence >> 8) % count];
        handle_click(centre_pixel(i % BOARD_WIDTH), centre_pixel(i / BOARD_WIDTH));
        ++moves;
    }
    return moves;
}

struct GameCase {
    const char* name;
    SettingsButtons buttons;
    long box_open_ms;  // message boxes held open this long, so that ticks arrive inside them
};

TEST(NoAllocation, WholeGamesThroughMatchControl) {
    const GameCase cases[] = {
        {"CPU, black, first", settings(true, true, false), 0},
        {"CPU, black, second", settings(true, true, true), 0},
        {"CPU, white, first, boxes open 1400 ms", settings(true, false, false), 1400},
        {"CPU, white, second, handicap black 4", settings(true, false, true, BLACK, 4), 0},
        {"CPU, black, first, handicap white 3", settings(true, true, false, WHITE, 3), 700},
        {"two people, black, first", settings(false, true, false), 0},
        {"two people, white, second, handicap white 2", settings(false, false, true, WHITE, 2), 0},
    };
    for (const GameCase& c : cases) {
        reset_board(board);
        turn = NO_GAME;
        computer_colour = NOT_SET_UP;
        double_reset();
        double_set_message_box_open_ms(c.box_open_ms);

        allocations = 0;
        counting = true;
        const int moves = play_whole_game(c.buttons);
        counting = false;

        EXPECT_EQ(turn, NO_GAME) << c.name << ": the game did not end";
        EXPECT_GT(moves, 0) << c.name;
        EXPECT_EQ(allocations, 0) << c.name << ": " << moves << " moves";
    }
    double_reset();
}

}  // namespace
