// Memory for the back buffer, whose size follows the canvas. In the browser it is a region at
// the end of the module's memory, grown by whole pages when a larger picture needs it and
// kept for later sizes: nothing else in the program allocates, so no general allocator is
// linked in. Built natively (for the tests) it comes from the C library.
#include <cstdlib>

#include "web/web_program.h"

#if defined(__wasm__)

namespace {

constexpr size_t WASM_PAGE_BYTES = 65536;
constexpr int MAIN_MEMORY = 0;
constexpr size_t GROW_FAILED = static_cast<size_t>(-1);

uint8_t* region = nullptr;
size_t region_bytes = 0;

uint8_t* memory_end() {
    return reinterpret_cast<uint8_t*>(__builtin_wasm_memory_size(MAIN_MEMORY) * WASM_PAGE_BYTES);
}

}  // namespace

uint8_t* reserve_pixel_memory(size_t bytes) {
    if (bytes <= region_bytes) {
        return region;
    }
    // The region must stay the last thing in memory to grow in place.
    if (region == nullptr || region + region_bytes != memory_end()) {
        region = memory_end();
        region_bytes = 0;
    }
    const size_t pages = (bytes - region_bytes + WASM_PAGE_BYTES - 1) / WASM_PAGE_BYTES;
    if (__builtin_wasm_memory_grow(MAIN_MEMORY, pages) == GROW_FAILED) {
        return nullptr;
    }
    region_bytes += pages * WASM_PAGE_BYTES;
    return region;
}

void release_pixel_memory() {}

#else

namespace {

uint8_t* pixels = nullptr;

}  // namespace

uint8_t* reserve_pixel_memory(size_t bytes) {
    release_pixel_memory();
    pixels = static_cast<uint8_t*>(std::malloc(bytes));
    return pixels;
}

void release_pixel_memory() {
    std::free(pixels);
    pixels = nullptr;
}

#endif
