// The PNG icons of make_icon, read back with zlib as an independent decoder: valid chunks and
// stream at every installed size, and the Windows icon's design (the 32-pixel PNG's solid and
// empty pixels are those of the Windows icon it writes).
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

typedef std::vector<uint8_t> Bytes;

const int SIZES[] = {16, 22, 24, 32, 48, 64, 128, 256};
constexpr int RGBA = 4;
constexpr int ICO_SIZE = 32;
// A rim blended into a disc stays within the grey's distance of either; black and white do not.
constexpr int MAX_BLEND = 0x80;

Bytes read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t big_endian(const Bytes& b, size_t at) {
    return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) |
           b[at + 3];
}

struct Image {
    int width = 0;
    int height = 0;
    Bytes rgba;  // rows top first
    const uint8_t* pixel(int x, int y) const { return &rgba[(y * width + x) * RGBA]; }
};

// Checks every chunk's CRC, inflates the IDAT data and undoes the rows' filter type 0.
Image decode_png(const Bytes& file) {
    Image image;
    const uint8_t SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_GE(file.size(), sizeof SIGNATURE);
    if (file.size() < sizeof SIGNATURE || !std::equal(SIGNATURE, SIGNATURE + 8, file.begin())) {
        ADD_FAILURE() << "no PNG signature";
        return image;
    }
    Bytes compressed;
    bool ended = false;
    for (size_t at = sizeof SIGNATURE; at + 12 <= file.size() && !ended;) {
        const uint32_t length = big_endian(file, at);
        const std::string type(file.begin() + at + 4, file.begin() + at + 8);
        const uint32_t crc = static_cast<uint32_t>(::crc32(0, &file[at + 4], length + 4));
        EXPECT_EQ(crc, big_endian(file, at + 8 + length)) << type;
        const uint8_t* data = &file[at + 8];
        if (type == "IHDR") {
            image.width = static_cast<int>(big_endian(file, at + 8));
            image.height = static_cast<int>(big_endian(file, at + 12));
            EXPECT_EQ(data[8], 8) << "bit depth";
            EXPECT_EQ(data[9], 6) << "colour type RGBA";
            EXPECT_EQ(data[12], 0) << "not interlaced";
        } else if (type == "IDAT") {
            compressed.insert(compressed.end(), data, data + length);
        } else if (type == "IEND") {
            ended = true;
        }
        at += 12 + length;
    }
    EXPECT_TRUE(ended) << "no IEND";
    const size_t row_bytes = 1 + static_cast<size_t>(image.width) * RGBA;
    Bytes raw(row_bytes * image.height + 1);
    uLongf raw_length = raw.size();
    EXPECT_EQ(uncompress(raw.data(), &raw_length, compressed.data(), compressed.size()), Z_OK);
    EXPECT_EQ(raw_length, row_bytes * image.height);
    for (int y = 0; y < image.height; ++y) {
        EXPECT_EQ(raw[y * row_bytes], 0) << "filter of row " << y;
        image.rgba.insert(image.rgba.end(), raw.begin() + y * row_bytes + 1,
                          raw.begin() + (y + 1) * row_bytes);
    }
    return image;
}

Image make_png(int size, const char* ground = "") {
    // CTest runs the tests of this file side by side, each in a process of its own: a file
    // name of the process's own keeps one test from reading or removing another's PNG.
    const std::string path =
        "icon_png_test_" + std::to_string(getpid()) + "_" + std::to_string(size) + ".png";
    const std::string command =
        std::string(MAKE_ICON) + " " + path + " " + std::to_string(size) + " " + ground;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    const Image image = decode_png(read_file(path));
    std::remove(path.c_str());
    return image;
}

void expect_colour(const Image& image, double design_x, double design_y, uint8_t red, uint8_t green,
                   uint8_t blue, uint8_t alpha) {
    const int x = static_cast<int>(design_x * image.width / ICO_SIZE);
    const int y = static_cast<int>(design_y * image.height / ICO_SIZE);
    const uint8_t* p = image.pixel(x, y);
    EXPECT_EQ(p[0], red) << image.width << " at " << x << "," << y;
    EXPECT_EQ(p[1], green) << image.width << " at " << x << "," << y;
    EXPECT_EQ(p[2], blue) << image.width << " at " << x << "," << y;
    EXPECT_EQ(p[3], alpha) << image.width << " at " << x << "," << y;
}

// Points of the 32-pixel design, deep enough inside each part that the pixel holding them is
// wholly that part at every size; the rim, 1.5 design pixels wide, only from 64 pixels up.
constexpr int RIM_SHOWN_FROM = 64;

TEST(PngIcon, EverySizeDecodesToTheDesign) {
    for (int size : SIZES) {
        const Image image = make_png(size);
        ASSERT_EQ(image.width, size);
        ASSERT_EQ(image.height, size);
        ASSERT_EQ(image.rgba.size(), static_cast<size_t>(size * size * RGBA));
        expect_colour(image, 0, 0, 0, 0, 0, 0);            // the ground shows through
        expect_colour(image, 31, 31, 0, 0, 0, 0);          // at every corner
        expect_colour(image, 24, 8, 0, 0, 0, 255);         // the black disc, behind
        expect_colour(image, 8, 22, 255, 255, 255, 255);   // the white disc, in front
        expect_colour(image, 16, 17, 255, 255, 255, 255);  // where they overlap: white
        if (size >= RIM_SHOWN_FROM) {
            expect_colour(image, 12, 9.75, 0x80, 0x80, 0x80, 255);  // the white disc's rim
        }
    }
}

TEST(PngIcon, OpaqueOnTheBoardsGreen) {
    for (int size : SIZES) {
        const Image image = make_png(size, "opaque");
        ASSERT_EQ(image.rgba.size(), static_cast<size_t>(size * size * RGBA));
        for (size_t at = 3; at < image.rgba.size(); at += RGBA) {
            ASSERT_EQ(image.rgba[at], 255) << size << ": pixel " << at / RGBA;
        }
        expect_colour(image, 0, 0, 0, 0x80, 0, 255);  // the board's green at the corners
        expect_colour(image, 31, 31, 0, 0x80, 0, 255);
        expect_colour(image, 24, 8, 0, 0, 0, 255);  // the discs as on a transparent ground
        expect_colour(image, 8, 22, 255, 255, 255, 255);
    }
}

TEST(PngIcon, MatchesTheWindowsIconAtItsSize) {
    const Bytes ico = read_file(WINDOWS_ICON);
    // After the directory (6 + 16 bytes), the 40-byte header and 16 palette entries: the
    // 4-bit colour rows and then the mask rows, both bottom-up.
    constexpr size_t PALETTE_AT = 22 + 40;
    constexpr size_t COLOURS_AT = PALETTE_AT + 16 * 4;
    constexpr size_t MASK_AT = COLOURS_AT + ICO_SIZE * ICO_SIZE / 2;
    ASSERT_EQ(ico.size(), MASK_AT + ICO_SIZE * ICO_SIZE / 8);
    const Image image = make_png(ICO_SIZE);
    ASSERT_EQ(image.width, ICO_SIZE);
    int solid = 0;
    int empty = 0;
    for (int y = 0; y < ICO_SIZE; ++y) {
        const int stored_row = ICO_SIZE - 1 - y;
        for (int x = 0; x < ICO_SIZE; ++x) {
            const bool transparent =
                (ico[MASK_AT + stored_row * ICO_SIZE / 8 + x / 8] >> (7 - x % 8)) & 1;
            const uint8_t nibbles = ico[COLOURS_AT + stored_row * ICO_SIZE / 2 + x / 2];
            const int index = x % 2 == 0 ? nibbles >> 4 : nibbles & 0x0F;
            const uint8_t* entry = &ico[PALETTE_AT + index * 4];  // blue, green, red
            const uint8_t* p = image.pixel(x, y);
            if (p[3] == 255) {
                // Solid, though the PNG may blend a rim into a disc where the icon picks one.
                ++solid;
                EXPECT_FALSE(transparent) << x << "," << y;
                for (int channel = 0; channel < 3; ++channel) {
                    EXPECT_LE(std::abs(p[channel] - entry[2 - channel]), MAX_BLEND)
                        << x << "," << y;
                }
            } else if (p[3] == 0) {
                ++empty;
                EXPECT_TRUE(transparent) << x << "," << y;
            }
        }
    }
    // Most pixels are wholly inside or outside; only the edges are blended.
    EXPECT_GT(solid + empty, ICO_SIZE * ICO_SIZE * 3 / 4);
}

TEST(PngIcon, RefusesSizesOutOfRange) {
    for (const char* size : {"15", "257", "x"}) {
        const std::string command =
            std::string(MAKE_ICON) + " icon_png_test_bad.png " + size + " 2>/dev/null";
        EXPECT_NE(std::system(command.c_str()), 0) << size;
    }
}

}  // namespace
