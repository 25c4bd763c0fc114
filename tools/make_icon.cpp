// Writes the program's icon, win32/sorakusu.ico: one 32 x 32 image in 16 colours with a
// transparency mask, a black disc in the upper right and a white disc in front of it in the
// lower left, both with a grey rim so that they show on light and dark backgrounds alike.
// The picture is computed, so regenerating it gives the same bytes every time.
//
// Usage: make_icon <output.ico>
#include <cstdint>
#include <cstdio>

namespace {

constexpr int ICON_SIZE = 32;
constexpr int PALETTE_SIZE = 16;
constexpr int BITS_PER_PIXEL = 4;
constexpr int ICON_DIR_SIZE = 6;
constexpr int ICON_DIR_ENTRY_SIZE = 16;
constexpr int BITMAP_INFO_HEADER_SIZE = 40;
constexpr int PALETTE_BYTES = PALETTE_SIZE * 4;
constexpr int COLOUR_ROW_BYTES = ICON_SIZE * BITS_PER_PIXEL / 8;  // 16, already 32-bit aligned
constexpr int MASK_ROW_BYTES = ICON_SIZE / 8;                     // 4, already 32-bit aligned
constexpr int COLOUR_BYTES = COLOUR_ROW_BYTES * ICON_SIZE;
constexpr int MASK_BYTES = MASK_ROW_BYTES * ICON_SIZE;
constexpr int IMAGE_BYTES = BITMAP_INFO_HEADER_SIZE + PALETTE_BYTES + COLOUR_BYTES + MASK_BYTES;
constexpr int IMAGE_OFFSET = ICON_DIR_SIZE + ICON_DIR_ENTRY_SIZE;
constexpr int FILE_BYTES = IMAGE_OFFSET + IMAGE_BYTES;
constexpr uint16_t ICON_RESOURCE_TYPE = 1;

// The standard 16-colour palette, as red, green, blue.
constexpr uint8_t PALETTE[PALETTE_SIZE][3] = {
    {0x00, 0x00, 0x00}, {0x80, 0x00, 0x00}, {0x00, 0x80, 0x00}, {0x80, 0x80, 0x00},
    {0x00, 0x00, 0x80}, {0x80, 0x00, 0x80}, {0x00, 0x80, 0x80}, {0xC0, 0xC0, 0xC0},
    {0x80, 0x80, 0x80}, {0xFF, 0x00, 0x00}, {0x00, 0xFF, 0x00}, {0xFF, 0xFF, 0x00},
    {0x00, 0x00, 0xFF}, {0xFF, 0x00, 0xFF}, {0x00, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF},
};
constexpr int COLOUR_BLACK = 0;
constexpr int COLOUR_GREY = 8;
constexpr int COLOUR_WHITE = 15;

// Discs, in pixel units; a pixel's centre is at (x + 0.5, y + 0.5).
struct Disc {
    int centre_x;
    int centre_y;
    int radius;
    int fill;
};
constexpr Disc BACK_DISC = {20, 12, 11, COLOUR_BLACK};   // upper right
constexpr Disc FRONT_DISC = {12, 20, 11, COLOUR_WHITE};  // lower left, in front
constexpr int RIM_TENTHS = 15;                           // rim width: 1.5 pixels

enum Coverage { OUTSIDE, RIM, INSIDE };

// Where pixel (x, y) lies relative to the disc; computed in tenths of a pixel so that it
// stays in integers.
Coverage coverage(const Disc& disc, int x, int y) {
    int dx = (10 * x + 5) - 10 * disc.centre_x;
    int dy = (10 * y + 5) - 10 * disc.centre_y;
    int distance_squared = dx * dx + dy * dy;
    int outer = 10 * disc.radius;
    int inner = outer - RIM_TENTHS;
    if (distance_squared > outer * outer) {
        return OUTSIDE;
    }
    return distance_squared > inner * inner ? RIM : INSIDE;
}

// The palette index of pixel (x, y), or -1 where the ground shows through.
int pixel_colour(int x, int y) {
    const Disc* layers[] = {&FRONT_DISC, &BACK_DISC};  // front first
    for (const Disc* disc : layers) {
        Coverage c = coverage(*disc, x, y);
        if (c == INSIDE) {
            return disc->fill;
        }
        if (c == RIM) {
            return COLOUR_GREY;
        }
    }
    return -1;
}

uint8_t file_bytes[FILE_BYTES];
int file_length = 0;

void put_u8(int value) {
    file_bytes[file_length++] = static_cast<uint8_t>(value);
}
void put_u16(int value) {
    put_u8(value & 0xFF);
    put_u8((value >> 8) & 0xFF);
}
void put_u32(int value) {
    put_u16(value & 0xFFFF);
    put_u16((value >> 16) & 0xFFFF);
}

void write_icon_directory() {
    put_u16(0);  // reserved
    put_u16(ICON_RESOURCE_TYPE);
    put_u16(1);  // one image
    put_u8(ICON_SIZE);
    put_u8(ICON_SIZE);
    put_u8(PALETTE_SIZE);
    put_u8(0);   // reserved
    put_u16(1);  // planes
    put_u16(BITS_PER_PIXEL);
    put_u32(IMAGE_BYTES);
    put_u32(IMAGE_OFFSET);
}

void write_bitmap_header() {
    put_u32(BITMAP_INFO_HEADER_SIZE);
    put_u32(ICON_SIZE);
    put_u32(2 * ICON_SIZE);  // colour image and mask stacked
    put_u16(1);              // planes
    put_u16(BITS_PER_PIXEL);
    put_u32(0);  // no compression
    put_u32(COLOUR_BYTES + MASK_BYTES);
    put_u32(0);  // horizontal resolution: unspecified
    put_u32(0);  // vertical resolution: unspecified
    put_u32(0);  // all colours of the palette used
    put_u32(0);  // all colours important
    for (const uint8_t* rgb : PALETTE) {
        put_u8(rgb[2]);
        put_u8(rgb[1]);
        put_u8(rgb[0]);
        put_u8(0);
    }
}

// Rows are stored bottom-up; the colour image has two pixels a byte, high nibble first.
void write_colour_image() {
    for (int y = ICON_SIZE - 1; y >= 0; --y) {
        for (int x = 0; x < ICON_SIZE; x += 2) {
            int left = pixel_colour(x, y);
            int right = pixel_colour(x + 1, y);
            put_u8(((left < 0 ? COLOUR_BLACK : left) << 4) | (right < 0 ? COLOUR_BLACK : right));
        }
    }
}

// A set mask bit lets the ground show through; the colour there is black, as required.
void write_mask() {
    for (int y = ICON_SIZE - 1; y >= 0; --y) {
        for (int x = 0; x < ICON_SIZE; x += 8) {
            int bits = 0;
            for (int bit = 0; bit < 8; ++bit) {
                if (pixel_colour(x + bit, y) < 0) {
                    bits |= 0x80 >> bit;
                }
            }
            put_u8(bits);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icon <output.ico>\n");
        return 2;
    }
    write_icon_directory();
    write_bitmap_header();
    write_colour_image();
    write_mask();

    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    size_t written = std::fwrite(file_bytes, 1, file_length, out);
    if (std::fclose(out) != 0 || written != static_cast<size_t>(file_length)) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
