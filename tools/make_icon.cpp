// Writes the program's icon: one 32 x 32 image in 16 colours with a transparency mask for
// Windows (the resource script's sorakusu.ico), or a square PNG of any size from 16 to 256 for
// the Linux desktop and the browser. Every icon of every front end and package comes from here
// (cmake/Icons.cmake). The design is the same in both: a black disc in the upper right and a white
// disc in front of it in the lower left, both with a grey rim so that they show on light and dark
// backgrounds alike. The PNG is the design scaled to its size, its edges smoothed by sampling
// each pixel at many points. The pictures are computed, so regenerating them gives the same
// bytes every time.
//
// Usage: make_icon <output.ico>
//        make_icon <output.png> <size> [opaque]
// opaque: on the board's green instead of a transparent ground, for a home screen that shows
// transparency as black (an iPhone's).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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
constexpr int COLOUR_GREEN = 2;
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

// PNG: the pixel rows as PNG filters them (a filter byte, then red, green, blue, alpha).
constexpr int MIN_PNG_SIZE = 16;
constexpr int MAX_PNG_SIZE = 256;
constexpr int RGBA_BYTES = 4;
constexpr int MAX_RAW_IMAGE_BYTES = MAX_PNG_SIZE * (1 + RGBA_BYTES * MAX_PNG_SIZE);
// Deflate's fixed codes spend at most 9 bits on a byte; twice the raw size is ample.
constexpr int MAX_STREAM_BYTES = 2 * MAX_RAW_IMAGE_BYTES;
constexpr int MAX_FILE_BYTES = MAX_STREAM_BYTES + 1024;
static_assert(FILE_BYTES <= MAX_FILE_BYTES, "the .ico fits the file buffer");

uint8_t file_bytes[MAX_FILE_BYTES];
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

// ---- PNG ----------------------------------------------------------------------------------

constexpr int SAMPLES_PER_AXIS = 8;  // 64 samples a pixel
constexpr int SAMPLES_PER_PIXEL = SAMPLES_PER_AXIS * SAMPLES_PER_AXIS;
constexpr int OPAQUE = 255;
constexpr double RIM_WIDTH = RIM_TENTHS / 10.0;

// The palette index of the design at point (x, y) of the 32-pixel icon, or -1 for the ground.
int design_colour(double x, double y) {
    const Disc* layers[] = {&FRONT_DISC, &BACK_DISC};  // front first
    for (const Disc* disc : layers) {
        const double dx = x - disc->centre_x;
        const double dy = y - disc->centre_y;
        const double distance_squared = dx * dx + dy * dy;
        const double outer = disc->radius;
        const double inner = outer - RIM_WIDTH;
        if (distance_squared > outer * outer) {
            continue;
        }
        return distance_squared > inner * inner ? COLOUR_GREY : disc->fill;
    }
    return -1;
}

uint8_t raw_image[MAX_RAW_IMAGE_BYTES];
int raw_length = 0;

// Each pixel is the mean of its samples: alpha the covered share, colour the mean of the
// covered samples; on a ground (a colour, or none), every sample is covered. Rows carry
// filter type 0 (none).
void render_png_image(int size, int ground) {
    const double design_per_pixel = static_cast<double>(ICON_SIZE) / size;
    raw_length = 0;
    for (int y = 0; y < size; ++y) {
        raw_image[raw_length++] = 0;
        for (int x = 0; x < size; ++x) {
            int covered = 0;
            int sums[3] = {0, 0, 0};
            for (int sy = 0; sy < SAMPLES_PER_AXIS; ++sy) {
                for (int sx = 0; sx < SAMPLES_PER_AXIS; ++sx) {
                    const double px = x + (sx + 0.5) / SAMPLES_PER_AXIS;
                    const double py = y + (sy + 0.5) / SAMPLES_PER_AXIS;
                    int colour = design_colour(px * design_per_pixel, py * design_per_pixel);
                    if (colour < 0) {
                        colour = ground;
                    }
                    if (colour < 0) {
                        continue;
                    }
                    ++covered;
                    for (int channel = 0; channel < 3; ++channel) {
                        sums[channel] += PALETTE[colour][channel];
                    }
                }
            }
            for (int channel = 0; channel < 3; ++channel) {
                raw_image[raw_length++] =
                    covered == 0 ? 0
                                 : static_cast<uint8_t>((sums[channel] + covered / 2) / covered);
            }
            raw_image[raw_length++] = static_cast<uint8_t>(
                (covered * OPAQUE + SAMPLES_PER_PIXEL / 2) / SAMPLES_PER_PIXEL);
        }
    }
}

// Deflate (RFC 1951): one final block with the fixed codes, and greedy matches found through
// chains of earlier positions with the same three bytes.
constexpr int MIN_MATCH = 3;
constexpr int MAX_MATCH = 258;
constexpr int WINDOW_SIZE = 32768;
constexpr int MAX_CHAIN = 128;
constexpr int HASH_BITS = 15;
constexpr int HASH_SIZE = 1 << HASH_BITS;
constexpr int NO_POSITION = -1;
constexpr int END_OF_BLOCK = 256;
constexpr int FIRST_LENGTH_SYMBOL = 257;
constexpr int FIXED_BLOCK = 1;
constexpr int DISTANCE_CODE_BITS = 5;

constexpr int LENGTH_CODES = 29;
constexpr int LENGTH_BASE[LENGTH_CODES] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                           15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                           67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int LENGTH_EXTRA_BITS[LENGTH_CODES] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int DISTANCE_CODES = 30;
constexpr int DISTANCE_BASE[DISTANCE_CODES] = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int DISTANCE_EXTRA_BITS[DISTANCE_CODES] = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                     4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                     9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

uint8_t stream[MAX_STREAM_BYTES];
int stream_length = 0;
uint32_t bit_buffer = 0;
int bit_count = 0;
int hash_head[HASH_SIZE];
int previous_position[MAX_RAW_IMAGE_BYTES];

// Bits go out least significant first.
void put_bits(uint32_t value, int count) {
    bit_buffer |= value << bit_count;
    bit_count += count;
    while (bit_count >= 8) {
        stream[stream_length++] = static_cast<uint8_t>(bit_buffer & 0xFF);
        bit_buffer >>= 8;
        bit_count -= 8;
    }
}

void flush_bits() {
    if (bit_count > 0) {
        put_bits(0, 8 - bit_count);
    }
}

// Huffman codes go out most significant bit first.
void put_code(uint32_t code, int length) {
    uint32_t reversed = 0;
    for (int i = 0; i < length; ++i) {
        reversed |= ((code >> i) & 1) << (length - 1 - i);
    }
    put_bits(reversed, length);
}

// The fixed literal/length code of RFC 1951, 3.2.6.
void put_symbol(int symbol) {
    if (symbol <= 143) {
        put_code(0x30 + symbol, 8);
    } else if (symbol <= 255) {
        put_code(0x190 + symbol - 144, 9);
    } else if (symbol <= 279) {
        put_code(symbol - 256, 7);
    } else {
        put_code(0xC0 + symbol - 280, 8);
    }
}

// The last code whose base is not above value.
int code_for(const int* base, int count, int value) {
    int code = count - 1;
    while (base[code] > value) {
        --code;
    }
    return code;
}

void put_match(int length, int distance) {
    const int length_code = code_for(LENGTH_BASE, LENGTH_CODES, length);
    put_symbol(FIRST_LENGTH_SYMBOL + length_code);
    put_bits(length - LENGTH_BASE[length_code], LENGTH_EXTRA_BITS[length_code]);
    const int distance_code = code_for(DISTANCE_BASE, DISTANCE_CODES, distance);
    put_code(distance_code, DISTANCE_CODE_BITS);
    put_bits(distance - DISTANCE_BASE[distance_code], DISTANCE_EXTRA_BITS[distance_code]);
}

int hash_at(const uint8_t* data, int position) {
    const uint32_t value = (static_cast<uint32_t>(data[position]) << 16) |
                           (static_cast<uint32_t>(data[position + 1]) << 8) | data[position + 2];
    return static_cast<int>((value * 2654435761u) >> (32 - HASH_BITS));
}

void remember_position(const uint8_t* data, int length, int position) {
    if (position + MIN_MATCH > length) {
        return;
    }
    const int hash = hash_at(data, position);
    previous_position[position] = hash_head[hash];
    hash_head[hash] = position;
}

void deflate(const uint8_t* data, int length) {
    for (int& head : hash_head) {
        head = NO_POSITION;
    }
    put_bits(1, 1);  // the final block
    put_bits(FIXED_BLOCK, 2);
    int position = 0;
    while (position < length) {
        int best_length = 0;
        int best_distance = 0;
        if (position + MIN_MATCH <= length) {
            const int longest = length - position < MAX_MATCH ? length - position : MAX_MATCH;
            int candidate = hash_head[hash_at(data, position)];
            for (int tries = 0; tries < MAX_CHAIN && candidate != NO_POSITION &&
                                position - candidate <= WINDOW_SIZE;
                 ++tries) {
                int match = 0;
                while (match < longest && data[candidate + match] == data[position + match]) {
                    ++match;
                }
                if (match > best_length) {
                    best_length = match;
                    best_distance = position - candidate;
                }
                if (match == longest) {
                    break;
                }
                candidate = previous_position[candidate];
            }
        }
        if (best_length >= MIN_MATCH) {
            put_match(best_length, best_distance);
            for (int i = 0; i < best_length; ++i) {
                remember_position(data, length, position + i);
            }
            position += best_length;
        } else {
            put_symbol(data[position]);
            remember_position(data, length, position);
            ++position;
        }
    }
    put_symbol(END_OF_BLOCK);
    flush_bits();
}

constexpr uint32_t ADLER_MODULUS = 65521;

uint32_t adler32(const uint8_t* data, int length) {
    uint32_t a = 1;
    uint32_t b = 0;
    for (int i = 0; i < length; ++i) {
        a = (a + data[i]) % ADLER_MODULUS;
        b = (b + a) % ADLER_MODULUS;
    }
    return (b << 16) | a;
}

constexpr uint32_t CRC_POLYNOMIAL = 0xEDB88320u;

uint32_t crc32(const uint8_t* data, int length) {
    uint32_t crc = 0xFFFFFFFFu;
    for (int i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1) ? (crc >> 1) ^ CRC_POLYNOMIAL : crc >> 1;
        }
    }
    return crc ^ 0xFFFFFFFFu;
}

// PNG numbers are big-endian.
void put_u32_big_endian(uint32_t value) {
    put_u8((value >> 24) & 0xFF);
    put_u8((value >> 16) & 0xFF);
    put_u8((value >> 8) & 0xFF);
    put_u8(value & 0xFF);
}

void put_chunk(const char type[4], const uint8_t* data, int length) {
    put_u32_big_endian(static_cast<uint32_t>(length));
    const int start = file_length;
    for (int i = 0; i < 4; ++i) {
        put_u8(type[i]);
    }
    for (int i = 0; i < length; ++i) {
        put_u8(data[i]);
    }
    put_u32_big_endian(crc32(file_bytes + start, file_length - start));
}

constexpr uint8_t PNG_SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr int HEADER_BYTES = 13;
constexpr uint8_t BIT_DEPTH = 8;
constexpr uint8_t COLOUR_TYPE_RGBA = 6;
// zlib's header: deflate with a 32 KB window, no preset dictionary, a multiple of 31.
constexpr uint8_t ZLIB_METHOD = 0x78;
constexpr uint8_t ZLIB_FLAGS = 0x01;

void write_png(int size, int ground) {
    render_png_image(size, ground);
    stream_length = 0;
    stream[stream_length++] = ZLIB_METHOD;
    stream[stream_length++] = ZLIB_FLAGS;
    deflate(raw_image, raw_length);
    const uint32_t check = adler32(raw_image, raw_length);
    for (int shift = 24; shift >= 0; shift -= 8) {
        stream[stream_length++] = static_cast<uint8_t>((check >> shift) & 0xFF);
    }

    for (uint8_t byte : PNG_SIGNATURE) {
        put_u8(byte);
    }
    const uint8_t header[HEADER_BYTES] = {0,
                                          0,
                                          static_cast<uint8_t>(size >> 8),
                                          static_cast<uint8_t>(size & 0xFF),
                                          0,
                                          0,
                                          static_cast<uint8_t>(size >> 8),
                                          static_cast<uint8_t>(size & 0xFF),
                                          BIT_DEPTH,
                                          COLOUR_TYPE_RGBA,
                                          0,   // deflate
                                          0,   // adaptive filtering
                                          0};  // not interlaced
    put_chunk("IHDR", header, HEADER_BYTES);
    put_chunk("IDAT", stream, stream_length);
    put_chunk("IEND", nullptr, 0);
}

bool save(const char* path) {
    std::FILE* out = std::fopen(path, "wb");
    if (out == nullptr) {
        std::perror(path);
        return false;
    }
    size_t written = std::fwrite(file_bytes, 1, file_length, out);
    if (std::fclose(out) != 0 || written != static_cast<size_t>(file_length)) {
        std::perror(path);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2) {
        write_icon_directory();
        write_bitmap_header();
        write_colour_image();
        write_mask();
        return save(argv[1]) ? 0 : 1;
    }
    if (argc == 3 || (argc == 4 && std::strcmp(argv[3], "opaque") == 0)) {
        const int size = std::atoi(argv[2]);
        if (size < MIN_PNG_SIZE || size > MAX_PNG_SIZE) {
            std::fprintf(stderr, "make_icon: the size must be %d to %d\n", MIN_PNG_SIZE,
                         MAX_PNG_SIZE);
            return 2;
        }
        write_png(size, argc == 4 ? COLOUR_GREEN : -1);
        return save(argv[1]) ? 0 : 1;
    }
    std::fprintf(stderr,
                 "usage: make_icon <output.ico>\n       make_icon <output.png> <size> [opaque]\n");
    return 2;
}
