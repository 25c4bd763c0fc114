// The counting replaces the global operator new and delete and the malloc family of the test
// program, forwarding to the C library's own allocator. Under AddressSanitizer, which owns
// malloc itself, the sanitizer's allocation hook does the counting instead.
#include "tests/support/allocation_counter.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer with a macro and Clang answers through __has_feature; both end in
// this one name, which picks the way of counting below.
#define SORAKUSU_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature test stands in its own nested #if because a preprocessor without __has_feature could
// not parse it next to the defined() check.
#define SORAKUSU_ASAN 1
#endif
#endif

namespace {

// False outside a start/stop pair, so allocations made during start-up or by the test framework
// between measurements leave the count alone.
bool counting = false;
long allocations = 0;

void note_allocation() {
    if (counting) {
        ++allocations;
    }
}

}  // namespace

void start_counting_allocations() {
    allocations = 0;
    counting = true;
}

long stop_counting_allocations() {
    counting = false;
    return allocations;
}

#if defined(SORAKUSU_ASAN)

#include <sanitizer/allocator_interface.h>

namespace {

void on_malloc(const volatile void*, size_t) {
    note_allocation();
}
void on_free(const volatile void*) {}
// The initialiser is what matters here, not the value: it runs with the program's static
// initialisation and so installs both hooks without a call from any test.
[[maybe_unused]] const int hooks_installed =
    __sanitizer_install_malloc_and_free_hooks(on_malloc, on_free);

}  // namespace

#else

// glibc's allocator under its own names, so that the replacements below can forward to it.
extern "C" {
// The replacements must call these names; calling malloc or free from inside them would lead
// straight back into the replacement.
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

// Count and size are passed on unmultiplied, which leaves the check for an overflowing product to
// the library.
void* calloc(size_t count, size_t size) {
    note_allocation();
    return __libc_calloc(count, size);
}

// Every call counts as one allocation, even if the block shrinks or stays where it is.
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

// Failure is reported through the return value, and *result is written only on success.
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

// An alignment of 0 means no special demand. Where max_align_t is aligned to 16, requests of 0 or
// 16 go to plain malloc and 64 goes to memalign. The __libc_ functions are called directly, so
// that one new counts once and not a second time through the malloc above.
void* allocate(size_t size, size_t alignment) {
    note_allocation();
    void* pointer = alignment > alignof(std::max_align_t) ? __libc_memalign(alignment, size)
                                                          : __libc_malloc(size);
    return pointer;
}

void* allocate_or_abort(size_t size, size_t alignment) {
    // operator new must return a non-null pointer even for size 0, while malloc(0) may return
    // null; asking for one byte keeps null as a sign of failure only.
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
    // The nothrow forms hand a null result to the caller instead of aborting.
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
// All the delete forms end in the same call, since __libc_free takes blocks from both
// __libc_malloc and __libc_memalign; the size and alignment arguments are not needed.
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
