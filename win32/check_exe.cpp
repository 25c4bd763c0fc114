// Checks the built Windows program (sorakusu.exe) or its compiled resources (a .res file):
// that it imports nothing but the system DLLs and no ANSI window or drawing call, and that its
// resources carry the expected names, the Japanese language, the menu, the two dialog
// templates control by control, the icon, the manifest and the version information. It reads
// the binary itself and knows the expected values on its own, so a resource script that
// compiles to something else is caught.
//
// Usage: check_exe <sorakusu.exe | resources.res> [<icon.ico>]
// With the icon file, the icon image in the program must be that file's image, byte for byte.
// Prints one line per check; exits 1 when any check fails, 2 when the file cannot be read.
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// ---------------------------------------------------------------------------------------
// Expected values

constexpr uint16_t LANGUAGE_JAPANESE = 1041;

// The Windows resource type numbers are spelled out here because the file includes only standard
// headers. RT_GROUP_ICON is the directory that a program finds by name; each image it lists is a
// separate RT_ICON resource found by number.
constexpr uint16_t RT_ICON = 3;
constexpr uint16_t RT_MENU = 4;
constexpr uint16_t RT_DIALOG = 5;
constexpr uint16_t RT_GROUP_ICON = 14;
constexpr uint16_t RT_VERSION = 16;
constexpr uint16_t RT_MANIFEST = 24;
constexpr uint16_t PROCESS_MANIFEST_ID = 1;

constexpr uint32_t DIALOG_STYLE = 0x80C800C0;  // popup, caption, system menu, modal frame, font
constexpr int DIALOG_FONT_POINTS = 9;
// The letters are full-width, so ASCII "MS P" does not match. The string literals in these tables
// are compared byte for byte with the UTF-8 that utf16_text makes, so the compiler must store them
// as UTF-8.
const char DIALOG_FONT[] = "ＭＳ Ｐゴシック";

// Position and size are in dialog units, as the template stores them, not in pixels.
struct ExpectedDialog {
    const char* name;
    const char* caption;
    int x, y, width, height;
};

// One row per control, in template order: check_dialog compares by index, so a row moved here must
// move in the resource script too. An id of -1 is the template's 0xFFFF read as a signed word.
struct ExpectedControl {
    int id;
    const char* class_name;
    const char* text;
    int x, y, width, height;
    uint32_t style;
};

// The styles are whole values, so every bit counts. For example 0x50020009 is WS_CHILD,
// WS_VISIBLE, WS_GROUP and an automatic radio button, and the following 0x50000009 lacks WS_GROUP
// because it belongs to the group begun before it.
constexpr ExpectedDialog SETTINGS_DIALOG = {"IDD_START", "ゲーム設定", 0, 0, 155, 171};
// clang-format off
constexpr ExpectedControl SETTINGS_CONTROLS[] = {
    // id     class     text              x    y    w    h   style
    {2001, "button", "黒",             21,  61, 20,  14, 0x50020009},
    { 301, "button", "白",             44,  61, 20,  14, 0x50000009},
    {  -1, "button", "色",             13,  51, 58,  27, 0x50020007},
    {1007, "button", "ハンデをつける", 81,  26, 53,  13, 0x50010003},
    {  -1, "button", "ハンデ",         74,  13, 62, 117, 0x50000007},
    {1004, "button", "黒",             83,  50, 20,  12, 0x50020009},
    {1005, "button", "白",            105,  50, 20,  12, 0x50000009},
    {  -1, "button", "どちらに",       78,  40, 49,  27, 0x50020007},
    {1000, "button", "一つ",           86,  78, 26,  11, 0x50020009},
    {1001, "button", "二つ",           86,  89, 26,  11, 0x50000009},
    {1002, "button", "三つ",           86, 100, 26,  11, 0x50000009},
    {1003, "button", "四つ",           86, 111, 26,  11, 0x50000009},
    {  -1, "button", "角の数",         81,  67, 36,  57, 0x50020007},
    {1012, "button", "CPU",            17,  97, 27,  12, 0x50020009},
    {1013, "button", "人間",           17, 111, 48,  12, 0x50000009},
    {  -1, "button", "対戦相手",       13,  85, 57,  44, 0x50020007},
    {1014, "button", "先手",           18,  29, 23,   9, 0x50020009},
    {1015, "button", "後手",           44,  29, 26,  10, 0x50000009},
    {  -1, "button", "手番",           13,  15, 58,  34, 0x50020007},
    {   1, "button", "OK",             13, 138, 50,  14, 0x50010001},
    {   2, "button", "ｷｬﾝｾﾙ",          88, 138, 50,  14, 0x50010000},
};
// clang-format on

constexpr ExpectedDialog ABOUT_DIALOG = {"IDD_OPTION", "情報", 0, 0, 167, 51};
// clang-format off
constexpr ExpectedControl ABOUT_CONTROLS[] = {
    // id     class     text                      x    y    w    h   style
    {   1, "button", "OK",                    122,  19, 28,  14, 0x50010001},
    {  -1, "static", "IDI_MAINICON",           16,  14, 20,  20, 0x50000003},
    {  -1, "static", "ソラクス　Version 1.0",  40,  21, 79,   9, 0x50020000},
};
// clang-format on

struct ExpectedMenuItem {
    // The table is flat: a popup's row is followed by the rows of its items, the order in which
    // read_menu_level stores what it finds.
    int depth;  // 0: a popup on the menu bar, 1: an item of the popup above it
    const char* text;
    int id;  // -1 for a popup
};

// clang-format off
constexpr ExpectedMenuItem MAIN_MENU[] = {
    {0, "ゲーム(&G)",          -1},
    {1, "開始(&S)",         40003},
    {1, "終了(&X)",         40001},
    {0, "ヘルプ(&H)",          -1},
    {1, "バージョン情報(&A)", 40002},
};
// clang-format on

const char* const ALLOWED_DLLS[] = {"KERNEL32.dll", "USER32.dll", "GDI32.dll", "msvcrt.dll"};
// msvcrt.dll is allowed but not demanded, so a program that does without it still passes.
const char* const REQUIRED_DLLS[] = {"KERNEL32.dll", "USER32.dll", "GDI32.dll"};
// DLLs whose text-taking functions come in A and W forms; only the W forms may be used.
const char* const WIDE_ONLY_DLLS[] = {"USER32.dll", "GDI32.dll"};

// The key is the name of a string in the version resource. Both key and value must match exactly,
// including case.
struct ExpectedVersionString {
    const char* key;
    const char* value;
};
constexpr ExpectedVersionString VERSION_STRINGS[] = {
    {"ProductName", "ソラクス"},
    {"FileDescription", "ソラクス"},
    {"ProductVersion", "1.0"},
    {"FileVersion", "1.0"},
};

// These are looked for as plain bytes anywhere in the manifest; its XML structure is not parsed.
const char* const MANIFEST_REQUIRED[] = {"Microsoft.Windows.Common-Controls", "6.0.0.0",
                                         "asInvoker", "supportedOS"};
// The first string is the beginning of the second, so a manifest that declares dpiAwareness gives
// a FAIL line for both.
const char* const MANIFEST_FORBIDDEN[] = {"dpiAware", "dpiAwareness"};

// check_icon doubles this for the height stored in the bitmap, 64, because the mask's rows are
// counted there too.
constexpr int ICON_SIZE = 32;
constexpr int ICON_COLOURS = 16;
constexpr int ICON_BITS_PER_PIXEL = 4;

// ---------------------------------------------------------------------------------------
// The file and bounds-checked reading

constexpr uint32_t MAX_FILE_BYTES = 16u << 20;
// Static, and therefore zero before the file is read. string_at depends on this: the zero bytes
// after the file's end terminate a string that the file itself cuts off.
uint8_t file_data[MAX_FILE_BYTES];
uint32_t file_size = 0;

// The icon has a buffer of its own, so that its image can be compared with the program's while
// both are in memory.
constexpr uint32_t MAX_ICON_FILE_BYTES = 64u << 10;
uint8_t icon_file[MAX_ICON_FILE_BYTES];
uint32_t icon_file_size = 0;

// Decides the exit code. A check also notes the count when it starts and prints its "ok" line only
// if the count has not grown since.
int failures = 0;
// Once set it stays set until main clears it, so a parser can do several reads and test it once
// afterwards. Loops over file data test it because reads outside the data give zeros.
bool truncated = false;  // a read went past the end of the data it belongs to

// Records the failure and returns; the caller decides whether to go on, so one run can report many
// differences.
void fail(const char* what, const char* detail) {
    std::printf("FAIL %s: %s\n", what, detail);
    ++failures;
}

void pass(const char* what) {
    std::printf("ok   %s\n", what);
}

// A piece of the file: reads outside it give 0 and set truncated.
struct Bytes {
    const uint8_t* data;
    uint32_t size;
};

// Written with a subtraction because offset + length could wrap: offset 0xFFFFFFFF with length 2
// would add up to 1 and look valid. The first test must come first, since it keeps b.size - offset
// from going below zero. Calling this has a side effect: a false answer also sets truncated.
bool in_range(Bytes b, uint32_t offset, uint32_t length) {
    if (offset > b.size || length > b.size - offset) {
        truncated = true;
        return false;
    }
    return true;
}

uint32_t u8(Bytes b, uint32_t offset) {
    return in_range(b, offset, 1) ? b.data[offset] : 0;
}
// Multi-byte values in these formats are little-endian and need not be aligned in the buffer, so
// they are put together byte by byte instead of through a pointer cast.
uint32_t u16(Bytes b, uint32_t offset) {
    return in_range(b, offset, 2) ? b.data[offset] | (b.data[offset + 1] << 8) : 0;
}
// Each half is checked on its own: when the data ends between them, the result keeps the low half,
// and truncated tells that it is not to be relied on.
uint32_t u32(Bytes b, uint32_t offset) {
    return u16(b, offset) | (u16(b, offset + 2) << 16);
}
uint64_t u64(Bytes b, uint32_t offset) {
    return u32(b, offset) | (static_cast<uint64_t>(u32(b, offset + 4)) << 32);
}
// For fields that can be negative: the cast turns 0xFFFF into -1.
int s16(Bytes b, uint32_t offset) {
    return static_cast<int16_t>(u16(b, offset));
}

// Narrows the view without copying, so the result points into the same buffer. When the range does
// not fit, the empty piece makes each later read give 0 instead of touching memory.
Bytes sub_bytes(Bytes b, uint32_t offset, uint32_t length) {
    if (!in_range(b, offset, length)) {
        return Bytes{b.data, 0};
    }
    return Bytes{b.data + offset, length};
}

// Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8. The offset counts from the start of
// the piece being read, so the result is aligned relative to that start, not to the file.
uint32_t align4(uint32_t offset) {
    return (offset + 3) & ~3u;
}

// ---------------------------------------------------------------------------------------
// Text: UTF-16 in the file, UTF-8 here

constexpr int TEXT_CAPACITY = 256;

// A fixed buffer, so that values can be copied and kept in the static tables without allocation.
// It holds up to 255 bytes of UTF-8 and a terminator.
struct Text {
    char utf8[TEXT_CAPACITY];
};

// Appends one code point as one to four UTF-8 bytes and keeps the text terminated. For example
// U+30BD takes the three-byte branch: 0xE0 | 3, 0x80 | 0x02 and 0x80 | 0x3D give E3 82 BD.
void append_code_point(Text* text, int* length, uint32_t cp) {
    char encoded[4];
    int n;
    if (cp < 0x80) {
        encoded[0] = static_cast<char>(cp);
        n = 1;
    } else if (cp < 0x800) {
        encoded[0] = static_cast<char>(0xC0 | (cp >> 6));
        encoded[1] = static_cast<char>(0x80 | (cp & 0x3F));
        n = 2;
    } else if (cp < 0x10000) {
        encoded[0] = static_cast<char>(0xE0 | (cp >> 12));
        encoded[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        encoded[2] = static_cast<char>(0x80 | (cp & 0x3F));
        n = 3;
    } else {
        encoded[0] = static_cast<char>(0xF0 | (cp >> 18));
        encoded[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        encoded[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        encoded[3] = static_cast<char>(0x80 | (cp & 0x3F));
        n = 4;
    }
    // A code point is added whole or dropped whole, so no half sequence is left in the text. The
    // >= keeps room for the terminator: at length 253 a two-byte character still fits, a
    // three-byte one does not.
    if (*length + n >= TEXT_CAPACITY) {
        return;
    }
    std::memcpy(text->utf8 + *length, encoded, n);
    *length += n;
    text->utf8[*length] = '\0';
}

// Converts count UTF-16 units at offset.
Text utf16_text(Bytes b, uint32_t offset, uint32_t count) {
    Text text;
    text.utf8[0] = '\0';
    int length = 0;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t unit = u16(b, offset + 2 * i);
        // A high surrogate is joined with the unit after it: D83D DE00 gives 0x10000 + (0x3D <<
        // 10) + 0x200 = 0x1F600. The extra ++i consumes the second unit, and the i + 1 < count
        // test keeps the read within the text when the high surrogate comes last.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < count) {
            uint32_t low = u16(b, offset + 2 * (i + 1));
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            ++i;
        }
        append_code_point(&text, &length, unit);
    }
    return text;
}

// A zero-terminated UTF-16 string at *offset; *offset moves past its terminator.
Text read_terminated(Bytes b, uint32_t* offset) {
    uint32_t count = 0;
    // in_range ends the loop when the data stops before a zero unit. The text up to there is still
    // returned, and truncated tells the caller that its terminator was absent.
    while (in_range(b, *offset + 2 * count, 2) && u16(b, *offset + 2 * count) != 0) {
        ++count;
    }
    Text text = utf16_text(b, *offset, count);
    *offset += 2 * (count + 1);
    return text;
}

// A resource name, type, dialog class or control title: absent, a number or a string.
struct NameOrNumber {
    // False when the field was a single zero word; the other members are then zero and empty.
    bool present;
    bool is_number;
    // Meaningful only when is_number is true; otherwise the name is in text.
    uint32_t number;
    Text text;
};

// As the first word of such a field it says that the next word is a number and not a character.
constexpr uint32_t ORDINAL_MARK = 0xFFFF;

// The first word decides the form and the length: 0 is an absent field of 2 bytes, 0xFFFF a number
// in 4 bytes, and anything else is already the first character of a string. For example FFFF 0080
// gives the number 0x80, which class_of_number turns into "button". *offset ends behind the field,
// ready for the next one.
NameOrNumber read_name_or_number(Bytes b, uint32_t* offset) {
    NameOrNumber result = {};
    uint32_t first = u16(b, *offset);
    if (first == 0) {
        *offset += 2;
        return result;
    }
    result.present = true;
    if (first == ORDINAL_MARK) {
        result.is_number = true;
        result.number = u16(b, *offset + 2);
        *offset += 4;
        return result;
    }
    // *offset has not moved yet, because the word read above belongs to the string.
    result.text = read_terminated(b, offset);
    return result;
}

// Folds only the ASCII letters, which is enough for DLL and window class names, whose case does
// not matter to Windows.
bool same_text_ignoring_case(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        char ca = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a - 'A' + 'a') : *a;
        char cb = (*b >= 'A' && *b <= 'Z') ? static_cast<char>(*b - 'A' + 'a') : *b;
        if (ca != cb) {
            return false;
        }
    }
    // The loop also stops when just one string has ended; both must be at their terminator to be
    // equal, so "USER32" does not match "USER32.dll".
    return *a == *b;
}

bool ends_with(const char* text, const char* suffix) {
    size_t t = std::strlen(text);
    size_t s = std::strlen(suffix);
    // The length test comes first, so that text + t - s does not point before the text. Case
    // counts here: "MessageBoxA" ends with "A", "MessageBoxW" does not.
    return t >= s && std::strcmp(text + t - s, suffix) == 0;
}

// ---------------------------------------------------------------------------------------
// The resource table, filled from a PE file's resource section or from a .res file

constexpr int MAX_RESOURCES = 64;

// One leaf of the resource tree. The data points into file_data and is not copied, so it stays
// valid for the whole run.
struct Resource {
    NameOrNumber type;
    NameOrNumber name;
    uint32_t language;
    Bytes data;
};

// Filled by read_pe_resources or read_res_file; the checks that follow look only here, so they
// work the same for both kinds of file.
Resource resources[MAX_RESOURCES];
int resource_count = 0;

// A resource beyond the table's end is left out, and that counts as a failure, so a full table
// cannot pass unnoticed.
void add_resource(const Resource& resource) {
    if (resource_count == MAX_RESOURCES) {
        fail("resources", "more resources than this checker expects");
        return;
    }
    resources[resource_count++] = resource;
}

// ---------------------------------------------------------------------------------------
// PE file

struct Section {
    // Addresses are relative to where the program is loaded, raw offsets are positions in the
    // file; rva_to_offset converts the first into the second.
    uint32_t virtual_address;
    uint32_t virtual_size;
    uint32_t raw_offset;
    uint32_t raw_size;
};

constexpr int MAX_SECTIONS = 32;
Section sections[MAX_SECTIONS];
int section_count = 0;

constexpr uint32_t PE_SIGNATURE = 0x00004550;  // "PE\0\0"
constexpr uint32_t MACHINE_AMD64 = 0x8664;
constexpr uint32_t PE32_PLUS_MAGIC = 0x20B;
constexpr uint32_t SUBSYSTEM_WINDOWS_GUI = 2;
constexpr int IMPORT_DIRECTORY = 1;
constexpr int RESOURCE_DIRECTORY = 2;
// The top bit of a 64-bit import entry: the function is imported by number, and the entry holds no
// address of a name.
constexpr uint64_t IMPORT_BY_ORDINAL = 1ull << 63;
// The two flags have the same value but belong to different words of a directory entry: this one
// to the second word, the target, and the next one to the first, the name.
constexpr uint32_t RESOURCE_SUBDIRECTORY = 0x80000000u;
constexpr uint32_t RESOURCE_NAME_IS_STRING = 0x80000000u;

Bytes whole_file() {
    return Bytes{file_data, file_size};
}

// File offset of a relative virtual address, or 0 when no section holds it.
uint32_t rva_to_offset(uint32_t rva) {
    for (int i = 0; i < section_count; ++i) {
        const Section& s = sections[i];
        // The sizes can differ either way: the raw size is padded to the file alignment, and the
        // virtual size can include zeros that the file does not store. The larger one is taken as
        // the section's extent.
        uint32_t extent = s.virtual_size > s.raw_size ? s.virtual_size : s.raw_size;
        // The lower bound is tested first so that the subtraction does not wrap. With a section at
        // address 0x1000 and raw offset 0x400, address 0x1234 gives 0x400 + 0x234 = 0x634.
        if (rva >= s.virtual_address && rva - s.virtual_address < extent) {
            return s.raw_offset + (rva - s.virtual_address);
        }
    }
    // 0 can serve as "not found" because the file's own header lies at offset 0.
    return 0;
}

// A zero-terminated byte string at a relative virtual address; the buffer is zero past the
// end of the file, so the string always ends.
const char* string_at(uint32_t rva) {
    // The pointer returned goes into file_data, so callers may keep it. An address outside the
    // file gives an empty string and sets truncated, which ends the callers' loops.
    uint32_t offset = rva_to_offset(rva);
    if (offset == 0 || offset >= file_size) {
        truncated = true;
        return "";
    }
    return reinterpret_cast<const char*>(file_data + offset);
}

struct DataDirectory {
    uint32_t rva;
    uint32_t size;
};

// Set by read_pe_headers, which must run before check_imports and read_pe_resources use them.
DataDirectory import_directory;
DataDirectory resource_directory;

// Follows the headers from the offset stored at 0x3C: signature, COFF header, optional header,
// section table. It fills the directories and sections that the later steps need; false means they
// cannot be used. A wrong subsystem is only reported, since the rest of the file can still be
// read.
bool read_pe_headers() {
    Bytes f = whole_file();
    uint32_t pe = u32(f, 0x3C);
    if (u32(f, pe) != PE_SIGNATURE) {
        fail("PE header", "no PE signature");
        return false;
    }
    uint32_t coff = pe + 4;
    uint32_t machine = u16(f, coff);
    section_count = static_cast<int>(u16(f, coff + 2));
    uint32_t optional_size = u16(f, coff + 16);
    uint32_t optional = coff + 20;
    if (machine != MACHINE_AMD64 || u16(f, optional) != PE32_PLUS_MAGIC) {
        fail("PE header", "not a 64-bit x86 program");
        return false;
    }
    pass("PE header: 64-bit x86 program");
    if (u16(f, optional + 68) == SUBSYSTEM_WINDOWS_GUI) {
        pass("subsystem: Windows GUI (no console)");
    } else {
        fail("subsystem", "not the Windows GUI subsystem");
    }
    // In the 64-bit optional header the directories start at byte 112, with 8 bytes each for
    // address and size. Imports, number 1, are therefore at 120 and resources, number 2, at 128.
    // The 32-bit header has them elsewhere, which is one reason why the magic number is tested
    // first.
    uint32_t directories = optional + 112;
    import_directory = {u32(f, directories + 8 * IMPORT_DIRECTORY),
                        u32(f, directories + 8 * IMPORT_DIRECTORY + 4)};
    resource_directory = {u32(f, directories + 8 * RESOURCE_DIRECTORY),
                          u32(f, directories + 8 * RESOURCE_DIRECTORY + 4)};
    // Must come before the loop below, which writes one element of the fixed array per section.
    if (section_count > MAX_SECTIONS) {
        fail("PE header", "too many sections");
        return false;
    }
    // The optional header's length is taken from the COFF header, as the section table begins
    // right behind it.
    uint32_t table = optional + optional_size;
    for (int i = 0; i < section_count; ++i) {
        uint32_t entry = table + 40 * i;
        // The file stores virtual size, address, raw size and raw offset at 8, 12, 16 and 20; the
        // reads are in the order of Section's members instead, hence 12, 8, 20, 16.
        sections[i] = {u32(f, entry + 12), u32(f, entry + 8), u32(f, entry + 20),
                       u32(f, entry + 16)};
    }
    return !truncated;
}

bool is_one_of(const char* name, const char* const* list, int count) {
    for (int i = 0; i < count; ++i) {
        if (same_text_ignoring_case(name, list[i])) {
            return true;
        }
    }
    return false;
}

// Takes the list's length from the array type, so a name added to one of the tables above is
// searched without changing a count.
template <int N>
bool is_one_of(const char* name, const char* const (&list)[N]) {
    return is_one_of(name, list, N);
}

// Limits only the names remembered for the test of required DLLs; a further DLL is still printed
// and compared with the allowed list.
constexpr int MAX_DLLS = 16;

// Goes through two nested tables: 20-byte descriptors, one per DLL, and for each of them 8-byte
// entries, one per function. Both end with a zero entry. Failures are gathered along the way, and
// the required DLLs are looked for only once all names are known.
void check_imports() {
    Bytes f = whole_file();
    uint32_t descriptor = rva_to_offset(import_directory.rva);
    if (descriptor == 0) {
        fail("imports", "no import table");
        return;
    }
    const char* seen[MAX_DLLS];
    int seen_count = 0;
    int ansi_calls = 0;
    for (;; descriptor += 20) {
        uint32_t name_rva = u32(f, descriptor + 12);
        uint32_t lookup_rva = u32(f, descriptor);
        // A zero name marks the end of the descriptors. truncated is tested too because reads past
        // the file's end also give zeros.
        if (name_rva == 0 || truncated) {
            break;
        }
        // Some linkers leave out the lookup table. The address table, whose address is at byte 16,
        // holds the same entries in the file until the loader overwrites them.
        if (lookup_rva == 0) {
            lookup_rva = u32(f, descriptor + 16);
        }
        const char* dll = string_at(name_rva);
        std::printf("     imports %s\n", dll);
        if (seen_count < MAX_DLLS) {
            seen[seen_count++] = dll;
        }
        if (!is_one_of(dll, ALLOWED_DLLS)) {
            fail("imports", dll);
        }
        bool wide_only = is_one_of(dll, WIDE_ONLY_DLLS);
        for (uint32_t thunk = rva_to_offset(lookup_rva); !truncated; thunk += 8) {
            uint64_t entry = u64(f, thunk);
            if (entry == 0) {
                break;
            }
            // Without a name there is nothing to test for an A ending.
            if (entry & IMPORT_BY_ORDINAL) {
                continue;
            }
            // The name follows a two-byte hint.
            const char* function = string_at(static_cast<uint32_t>(entry) + 2);
            // Restricted to the DLLs in WIDE_ONLY_DLLS, so a KERNEL32.dll function whose name ends
            // in A is not reported.
            if (wide_only && ends_with(function, "A")) {
                fail("ANSI call imported", function);
                ++ansi_calls;
            }
        }
    }
    // The search runs the other way round from the one above: each required name is looked up
    // among the names seen.
    for (const char* required : REQUIRED_DLLS) {
        if (!is_one_of(required, seen, seen_count)) {
            fail("imports: missing", required);
        }
    }
    if (truncated) {
        fail("imports", "the import table runs past the end of the file");
    }
    if (ansi_calls == 0) {
        pass("no ANSI (A) window or drawing call imported");
    }
}

// The three levels of the resource tree: type, name, language.
NameOrNumber resource_entry_name(Bytes section, uint32_t entry) {
    // With the top bit set, the remaining bits are an offset from the start of the resource
    // section to a string that has its length in front and no terminator. Otherwise the word
    // itself is the number, as it is for a language.
    NameOrNumber result = {};
    result.present = true;
    uint32_t name = u32(section, entry);
    if (name & RESOURCE_NAME_IS_STRING) {
        uint32_t at = name & ~RESOURCE_NAME_IS_STRING;
        result.text = utf16_text(section, at + 2, u16(section, at));
    } else {
        result.is_number = true;
        result.number = name;
    }
    return result;
}

// Walks the tree depth first. All levels share path: each one overwrites its own part before going
// deeper, so at a leaf it holds the type, name and language that led there.
void walk_resource_directory(Bytes section, uint32_t directory, int level, Resource* path) {
    // Entries with string names and entries with numbers are counted separately but stored one
    // after the other, so the sum covers both. They follow the directory's 16-byte header at 8
    // bytes each.
    uint32_t entries = u16(section, directory + 12) + u16(section, directory + 14);
    for (uint32_t i = 0; i < entries && !truncated; ++i) {
        uint32_t entry = directory + 16 + 8 * i;
        uint32_t target = u32(section, entry + 4);
        NameOrNumber name = resource_entry_name(section, entry);
        if (level == 0) {
            path->type = name;
        } else if (level == 1) {
            path->name = name;
        } else {
            path->language = name.number;
        }
        if (target & RESOURCE_SUBDIRECTORY) {
            // Limits the recursion to three levels, so directories that point back at each other
            // cannot make it endless.
            if (level < 2) {
                walk_resource_directory(section, target & ~RESOURCE_SUBDIRECTORY, level + 1, path);
            }
        } else {
            // Unlike the offsets inside the tree, the data's address is relative to the loaded
            // program, so it is converted and taken from the whole file and not from the section.
            uint32_t data_rva = u32(section, target);
            uint32_t data_size = u32(section, target + 4);
            // A copy, because path goes on changing while the walk continues.
            Resource resource = *path;
            resource.data = sub_bytes(whole_file(), rva_to_offset(data_rva), data_size);
            add_resource(resource);
        }
    }
}

void read_pe_resources() {
    uint32_t start = rva_to_offset(resource_directory.rva);
    if (start == 0) {
        fail("resources", "no resource section");
        return;
    }
    // The tree's offsets count from the start of the resource directory, so the piece begins
    // there. It reaches to the end of the file instead of using the directory's size.
    Bytes section = sub_bytes(whole_file(), start, file_size - start);
    Resource path = {};
    walk_resource_directory(section, 0, 0, &path);
}

// ---------------------------------------------------------------------------------------
// .res file: a sequence of headers, each followed by its data

bool looks_like_res_file() {
    // A 32-bit .res file opens with an empty resource: data size 0, header size 32, type number 0.
    // The size test comes first so that a tiny file is turned down without setting truncated.
    Bytes f = whole_file();
    return file_size >= 32 && u32(f, 0) == 0 && u32(f, 4) == 32 && u16(f, 8) == ORDINAL_MARK &&
           u16(f, 10) == 0;
}

void read_res_file() {
    Bytes f = whole_file();
    uint32_t offset = 0;
    while (offset + 8 <= file_size && !truncated) {
        uint32_t data_size = u32(f, offset);
        uint32_t header_size = u32(f, offset + 4);
        // Type and name have variable length, so the fields behind them are found by moving at
        // along. The data, however, is found from header_size, counted from the start of the
        // entry.
        uint32_t at = offset + 8;
        Resource resource = {};
        resource.type = read_name_or_number(f, &at);
        resource.name = read_name_or_number(f, &at);
        at = align4(at);
        // Four bytes of data version and two of memory flags come before the language.
        resource.language = u16(f, at + 6);
        resource.data = sub_bytes(f, offset + header_size, data_size);
        // Leaves out the empty resource that opens the file.
        if (!(resource.type.is_number && resource.type.number == 0)) {
            add_resource(resource);
        }
        // Padding is not included in the stored sizes. A header of 32 bytes at offset 0 with 10
        // bytes of data ends at 42, and the next entry starts at 44.
        offset = align4(offset + header_size + data_size);
    }
    if (truncated) {
        fail("resources", "the .res file is cut off");
    }
}

// ---------------------------------------------------------------------------------------
// Checks of the resources

void describe(const NameOrNumber& n, char* out, size_t size) {
    // Numbers are shown as #3 and strings in quotes, so a resource named by the number 1 can be
    // told from one named "1" in the listing. A longer name is cut to fit the buffer.
    if (n.is_number) {
        std::snprintf(out, size, "#%u", n.number);
    } else {
        std::snprintf(out, size, "\"%s\"", n.text.utf8);
    }
}

// Gives the first match, whatever its language, as a pointer into the resources table; callers
// that care about the language test it themselves. The case of the name counts.
const Resource* find_by_name(uint16_t type, const char* name) {
    for (int i = 0; i < resource_count; ++i) {
        const Resource& r = resources[i];
        if (r.type.is_number && r.type.number == type && !r.name.is_number &&
            std::strcmp(r.name.text.utf8, name) == 0) {
            return &r;
        }
    }
    return nullptr;
}

// The counterpart for resources identified by number; a string name consisting of digits does not
// match.
const Resource* find_by_number(uint16_t type, uint32_t number) {
    for (int i = 0; i < resource_count; ++i) {
        const Resource& r = resources[i];
        if (r.type.is_number && r.type.number == type && r.name.is_number &&
            r.name.number == number) {
            return &r;
        }
    }
    return nullptr;
}

// A resource that the program loads by its string name, in Japanese.
const Resource* named_resource(uint16_t type, const char* name) {
    char what[128];
    std::snprintf(what, sizeof what, "resource \"%s\"", name);
    // The lookup accepts only string names. A resource whose name was compiled to a number is
    // reported as missing here, though list_resources still shows it.
    const Resource* r = find_by_name(type, name);
    if (r == nullptr) {
        fail(what, "missing, or named by a number instead of the string");
        return nullptr;
    }
    if (r->language != LANGUAGE_JAPANESE) {
        char detail[64];
        std::snprintf(detail, sizeof detail, "language %u, not %u", r->language, LANGUAGE_JAPANESE);
        fail(what, detail);
        // The wrong language is already counted as a failure; the resource is returned all the
        // same so that the caller can compare its contents.
        return r;
    }
    char line[160];
    std::snprintf(line, sizeof line, "%s present, language %u", what, LANGUAGE_JAPANESE);
    pass(line);
    return r;
}

// Prints what was found without judging it, ahead of the checks, so that a "missing" line can be
// compared with what is really there.
void list_resources() {
    for (int i = 0; i < resource_count; ++i) {
        char type[96];
        char name[96];
        describe(resources[i].type, type, sizeof type);
        describe(resources[i].name, name, sizeof name);
        std::printf("     resource type %s name %s language %u, %u bytes\n", type, name,
                    resources[i].language, resources[i].data.size);
    }
}

// The predefined control classes as a dialog template can give them by number.
const char* class_of_number(uint32_t atom) {
    switch (atom) {
        case 0x80:
            return "button";
        case 0x81:
            return "edit";
        case 0x82:
            return "static";
        case 0x83:
            return "listbox";
        case 0x84:
            return "scrollbar";
        case 0x85:
            return "combobox";
        default:
            // Matches no expected class, so an unknown number shows up as a class difference in
            // check_dialog.
            return "?";
    }
}

// Besides its effect on the window, this bit tells whether the template contains a font size and
// name at all.
constexpr uint32_t DS_SETFONT = 0x40;
constexpr uint32_t WS_TABSTOP = 0x00010000;

// Reads a template in the order in which it is stored, comparing as it goes. N comes from the
// table of expected controls. Most differences are reported without stopping, because the fields
// that follow can still be located.
template <int N>
void check_dialog(const ExpectedDialog& expected, const ExpectedControl (&controls)[N]) {
    const Resource* r = named_resource(RT_DIALOG, expected.name);
    if (r == nullptr) {
        return;
    }
    Bytes t = r->data;
    char what[160];
    char detail[400];
    // Taken after named_resource, so a wrong language, already reported there, does not hold back
    // the "ok" line for the template itself.
    int before = failures;
    // An extended template begins with the words 1 and 0xFFFF and has a different layout, so
    // reading on with the offsets below would give meaningless values.
    if (u16(t, 0) == 1 && u16(t, 2) == ORDINAL_MARK) {
        std::snprintf(what, sizeof what, "%s", expected.name);
        fail(what, "an extended dialog template, expected a plain DIALOG");
        return;
    }
    uint32_t style = u32(t, 0);
    uint32_t count = u16(t, 8);
    int x = s16(t, 10), y = s16(t, 12), width = s16(t, 14), height = s16(t, 16);
    // The fixed part is 18 bytes long: style, extended style, the control count at 8 and four
    // 16-bit coordinates from 10. From here on the fields vary in length, so each read has to move
    // at in the stored order.
    uint32_t at = 18;
    NameOrNumber menu = read_name_or_number(t, &at);
    NameOrNumber window_class = read_name_or_number(t, &at);
    Text caption = read_terminated(t, &at);
    int points = 0;
    Text font = {};
    // Without the bit the fields are not in the template, and reading them would use up the start
    // of the first control. points then stays 0, and the font comparison below fails.
    if (style & DS_SETFONT) {
        points = static_cast<int>(u16(t, at));
        at += 2;
        font = read_terminated(t, &at);
    }
    std::snprintf(what, sizeof what, "%s template", expected.name);
    if (style != DIALOG_STYLE) {
        std::snprintf(detail, sizeof detail, "style 0x%08X, expected 0x%08X", style, DIALOG_STYLE);
        fail(what, detail);
    }
    if (x != expected.x || y != expected.y || width != expected.width ||
        height != expected.height) {
        std::snprintf(detail, sizeof detail, "at (%d, %d) size %d x %d, expected (%d, %d) %d x %d",
                      x, y, width, height, expected.x, expected.y, expected.width, expected.height);
        fail(what, detail);
    }
    if (menu.present || window_class.present) {
        fail(what, "has a menu or a window class of its own");
    }
    if (std::strcmp(caption.utf8, expected.caption) != 0) {
        std::snprintf(detail, sizeof detail, "caption \"%s\", expected \"%s\"", caption.utf8,
                      expected.caption);
        fail(what, detail);
    }
    if (points != DIALOG_FONT_POINTS || std::strcmp(font.utf8, DIALOG_FONT) != 0) {
        std::snprintf(detail, sizeof detail, "font %d pt \"%s\", expected %d pt \"%s\"", points,
                      font.utf8, DIALOG_FONT_POINTS, DIALOG_FONT);
        fail(what, detail);
    }
    if (count != static_cast<uint32_t>(N)) {
        std::snprintf(detail, sizeof detail, "%u controls, expected %d", count, N);
        fail(what, detail);
    }
    // When the counts differ, only the controls that both sides have are compared. They are paired
    // by position, so one control inserted in the middle makes the following ones differ as well.
    for (uint32_t i = 0; i < count && i < static_cast<uint32_t>(N) && !truncated; ++i) {
        const ExpectedControl& e = controls[i];
        // Each control starts on a 4-byte boundary, while the strings before it can end on any
        // even offset. Without this step the fields after an odd number of words would be read two
        // bytes too early.
        at = align4(at);
        uint32_t control_style = u32(t, at);
        uint32_t extended_style = u32(t, at + 4);
        int cx = s16(t, at + 8), cy = s16(t, at + 10), cw = s16(t, at + 12), ch = s16(t, at + 14);
        int id = static_cast<int16_t>(u16(t, at + 16));
        // Two 4-byte styles, four 2-byte coordinates and a 2-byte id make 18 bytes.
        at += 18;
        NameOrNumber class_name = read_name_or_number(t, &at);
        NameOrNumber title = read_name_or_number(t, &at);
        // The last word gives the number of bytes of creation data behind it. Both the word and
        // the data must be skipped to reach the next control; with no data that is 2 bytes.
        uint32_t extra = u16(t, at);
        at += 2 + extra;

        const char* cls =
            class_name.is_number ? class_of_number(class_name.number) : class_name.text.utf8;
        // The "#" is only for the listing; a numbered title fails the text comparison below
        // through its own is_number test.
        const char* text = title.is_number ? "#" : title.text.utf8;
        std::printf("     %2u  id %5d  %-6s  \"%s\"  (%3d, %3d) %3d x %3d  style 0x%08X\n", i + 1,
                    id, cls, text, cx, cy, cw, ch, control_style);
        // Names the control by its expected text, so the message points to a row of the table even
        // when the text in the template is different.
        std::snprintf(what, sizeof what, "%s control %u (\"%s\")", expected.name, i + 1, e.text);
        if (id != e.id) {
            std::snprintf(detail, sizeof detail, "id %d, expected %d", id, e.id);
            fail(what, detail);
        }
        if (!same_text_ignoring_case(cls, e.class_name)) {
            std::snprintf(detail, sizeof detail, "class %s, expected %s", cls, e.class_name);
            fail(what, detail);
        }
        if (title.is_number || std::strcmp(text, e.text) != 0) {
            std::snprintf(detail, sizeof detail, "text \"%s\"", text);
            fail(what, detail);
        }
        if (cx != e.x || cy != e.y || cw != e.width || ch != e.height) {
            std::snprintf(detail, sizeof detail,
                          "at (%d, %d) size %d x %d, expected (%d, %d) %d x %d", cx, cy, cw, ch,
                          e.x, e.y, e.width, e.height);
            fail(what, detail);
        }
        if (control_style != e.style || extended_style != 0) {
            // The usual cause: a shorthand statement that adds a tab stop.
            bool tab_stop_added = (control_style ^ e.style) == WS_TABSTOP;
            std::snprintf(detail, sizeof detail,
                          "style 0x%08X extended 0x%08X, expected 0x%08X and 0%s", control_style,
                          extended_style, e.style, tab_stop_added ? " (WS_TABSTOP added)" : "");
            fail(what, detail);
        }
    }
    if (truncated) {
        std::snprintf(what, sizeof what, "%s template", expected.name);
        fail(what, "cut off");
    }
    if (failures == before) {
        std::snprintf(what, sizeof what,
                      "%s: style, size, caption, font and all %d controls as expected",
                      expected.name, N);
        pass(what);
    }
}

// In a menu template this flag means that the entry has no id word and that the items of its own
// level follow its text.
constexpr uint32_t MF_POPUP = 0x10;
// Marks the last entry of a level; the template stores no item count.
constexpr uint32_t MF_END = 0x80;
constexpr uint32_t MF_SEPARATOR_FLAGS = 0x800;

// An item as read from the template, with the same depth and id conventions as ExpectedMenuItem so
// that the two lists can be compared row by row.
struct MenuItem {
    int depth;
    Text text;
    int id;
    uint32_t flags;
};

constexpr int MAX_MENU_ITEMS = 32;
MenuItem menu_items[MAX_MENU_ITEMS];
int menu_item_count = 0;

// Reads the items of one menu level up to the one marked as the last.
void read_menu_level(Bytes m, uint32_t* at, int depth) {
    // Popups are stored before their items, which gives the order of MAIN_MENU. With that table's
    // last popup, flags 0x90, the call goes one level down, reads the single item with flag 0x80
    // and returns; the popup's own 0x80 then ends the outer level too.
    while (!truncated) {
        MenuItem item = {};
        item.depth = depth;
        item.flags = u16(m, *at);
        *at += 2;
        item.id = -1;
        // A popup stores no id, so reading one would swallow the first character of its text. Its
        // id stays -1, as in the expected table.
        if (!(item.flags & MF_POPUP)) {
            item.id = static_cast<int>(u16(m, *at));
            *at += 2;
        }
        item.text = read_terminated(m, at);
        // Items beyond the table are not stored but are still read, since at must move past them
        // to find the rest.
        if (menu_item_count < MAX_MENU_ITEMS) {
            menu_items[menu_item_count++] = item;
        }
        if (item.flags & MF_POPUP) {
            read_menu_level(m, at, depth + 1);
        }
        // Tested only after the popup's items have been read: the flag concerns the level the
        // popup stands in, and its items come before anything else of that level.
        if (item.flags & MF_END) {
            return;
        }
    }
}

void check_menu() {
    const Resource* r = named_resource(RT_MENU, "MENU");
    if (r == nullptr) {
        return;
    }
    Bytes m = r->data;
    if (u16(m, 0) != 0) {
        fail("MENU", "not a plain MENU template");
        return;
    }
    // The second word says how many further header bytes precede the items; normally it is 0, and
    // the items start at 4.
    uint32_t at = 4 + u16(m, 2);
    read_menu_level(m, &at, 0);
    int before = failures;
    constexpr int expected_count = sizeof MAIN_MENU / sizeof MAIN_MENU[0];
    for (int i = 0; i < menu_item_count; ++i) {
        const MenuItem& item = menu_items[i];
        // The %*s with an empty string prints two spaces per level, so the listing shows the
        // nesting.
        std::printf("     %*s\"%s\" %d\n", 2 * item.depth, "", item.text.utf8, item.id);
        char what[64];
        std::snprintf(what, sizeof what, "MENU item %d", i + 1);
        if (i >= expected_count) {
            fail(what, "one item too many");
            continue;
        }
        const ExpectedMenuItem& e = MAIN_MENU[i];
        if (item.depth != e.depth || item.id != e.id || std::strcmp(item.text.utf8, e.text) != 0 ||
            (item.flags & MF_SEPARATOR_FLAGS) != 0) {
            char detail[160];
            std::snprintf(detail, sizeof detail, "expected \"%s\" %d at depth %d", e.text, e.id,
                          e.depth);
            fail(what, detail);
        }
    }
    // The loop above catches extra items only; this also covers a menu with too few.
    if (menu_item_count != expected_count) {
        fail("MENU", "the number of items differs");
    }
    if (failures == before && !truncated) {
        pass("MENU: popups and items, texts and command ids as expected");
    }
}

// Six header bytes, then 12 bytes into the 16-byte entry. The image's size is the field before it,
// at 14.
constexpr uint32_t ICON_IMAGE_OFFSET_FIELD = 18;  // in the single directory entry of an .ico

// Follows the icon from its group to the image that the group names, and then, if asked, to the
// icon file. Each step needs the result of the one before, so the first failure ends the check.
void check_icon(bool compare_with_file) {
    const Resource* group = named_resource(RT_GROUP_ICON, "IDI_MAINICON");
    if (group == nullptr) {
        return;
    }
    Bytes g = group->data;
    // The group lists its images: 6 header bytes, then 14 bytes per image.
    uint32_t images = u16(g, 4);
    // With a single image its entry starts at 6, which puts width at 6, height at 7, colours at 8,
    // bits per pixel at 6 + 6 = 12 and the image's number at 6 + 12 = 18.
    uint32_t width = u8(g, 6), height = u8(g, 7), colours = u8(g, 8);
    uint32_t bits = u16(g, 12);
    uint32_t icon_id = u16(g, 18);
    if (images != 1 || width != ICON_SIZE || height != ICON_SIZE || colours != ICON_COLOURS ||
        bits != ICON_BITS_PER_PIXEL) {
        fail("IDI_MAINICON", "expected one 32 x 32 image in 16 colours");
        return;
    }
    const Resource* image = find_by_number(RT_ICON, icon_id);
    if (image == nullptr) {
        fail("IDI_MAINICON", "its image is missing");
        return;
    }
    Bytes i = image->data;
    // The bitmap's height counts the colour image and the transparency mask.
    if (u32(i, 4) != ICON_SIZE || u32(i, 8) != 2 * ICON_SIZE || u16(i, 14) != ICON_BITS_PER_PIXEL) {
        fail("IDI_MAINICON", "the image is not a 32 x 32, 4-bit bitmap with a mask");
        return;
    }
    pass("IDI_MAINICON: one 32 x 32 image, 16 colours, with a transparency mask");
    if (!compare_with_file) {
        return;
    }
    Bytes ico = {icon_file, icon_file_size};
    uint32_t ico_size = u32(ico, 14);
    uint32_t ico_offset = u32(ico, ICON_IMAGE_OFFSET_FIELD);
    // The order matters: the range test and the equal sizes together make sure that memcmp stays
    // within both images.
    if (!in_range(ico, ico_offset, ico_size) || ico_size != i.size ||
        std::memcmp(icon_file + ico_offset, i.data, i.size) != 0) {
        fail("IDI_MAINICON", "the image differs from the icon file");
        return;
    }
    pass("IDI_MAINICON: the image is the icon file's, byte for byte");
}

// Compares raw bytes, so it finds ASCII text in a manifest stored as UTF-8. The bound is written
// as i + n so that data shorter than the needle simply gives no pass through the loop; b.size - n
// would wrap.
bool contains(Bytes b, const char* needle) {
    size_t n = std::strlen(needle);
    for (uint32_t i = 0; i + n <= b.size; ++i) {
        if (std::memcmp(b.data + i, needle, n) == 0) {
            return true;
        }
    }
    return false;
}

void check_manifest() {
    // A program's own manifest is identified by the number 1 and not by a string, so
    // named_resource cannot be used, and its language is not checked.
    const Resource* r = find_by_number(RT_MANIFEST, PROCESS_MANIFEST_ID);
    if (r == nullptr) {
        fail("manifest", "missing");
        return;
    }
    int before = failures;
    for (const char* required : MANIFEST_REQUIRED) {
        if (!contains(r->data, required)) {
            fail("manifest: missing", required);
        }
    }
    for (const char* forbidden : MANIFEST_FORBIDDEN) {
        if (contains(r->data, forbidden)) {
            fail("manifest: declares", forbidden);
        }
    }
    if (failures == before) {
        pass(
            "manifest: common controls 6, asInvoker, supported Windows versions, no DPI awareness");
    }
}

// The version resource is a tree of nodes: length, value length, type, key, value, children.
constexpr int MAX_VERSION_STRINGS = 16;
// Keys and values share an index; walk_version_node adds both together and check_version searches
// them.
Text version_keys[MAX_VERSION_STRINGS];
Text version_values[MAX_VERSION_STRINGS];
int version_string_count = 0;

// Goes down from the root at depth 0 through the string information and its language table to the
// strings at depth 3. Offsets count from the start of the resource, because the padding between
// fields is relative to it.
void walk_version_node(Bytes b, uint32_t node, int depth) {
    uint32_t length = u16(b, node);
    uint32_t value_length = u16(b, node + 2);
    uint32_t type = u16(b, node + 4);
    uint32_t at = node + 6;
    Text key = read_terminated(b, &at);
    at = align4(at);
    uint32_t end = node + length;
    // Six bytes are the three words at the start of a node, so a smaller length cannot be right.
    // Setting truncated also stops the loops of the callers further up the tree.
    if (length < 6 || end > b.size || truncated) {
        truncated = true;
        return;
    }
    if (depth == 3 && type == 1 && version_string_count < MAX_VERSION_STRINGS) {
        // A String: its value is zero-terminated text.
        version_keys[version_string_count] = key;
        // The value is read up to its terminator, so the stored value length is not used for
        // strings.
        version_values[version_string_count] = read_terminated(b, &at);
        ++version_string_count;
        return;
    }
    // The value length counts UTF-16 units for text and bytes for binary data. For the root, the
    // 32 bytes of the key end at 38, the value starts at 40, and its 52 bytes bring the first
    // child to 92.
    at = align4(at + (type == 1 ? 2 * value_length : value_length));
    while (at < end && !truncated) {
        uint32_t child_length = u16(b, at);
        // A zero length would leave at where it is and repeat the loop forever.
        if (child_length == 0) {
            break;
        }
        walk_version_node(b, at, depth + 1);
        // A child's length does not include the padding behind it, so the next one starts at the
        // following multiple of 4.
        at = align4(at + child_length);
    }
}

constexpr uint32_t FIXED_FILE_INFO_SIGNATURE = 0xFEEF04BD;

void check_version() {
    const Resource* r = find_by_number(RT_VERSION, 1);
    if (r == nullptr) {
        fail("version information", "missing");
        return;
    }
    // The file version is 8 bytes into the fixed part, in two 32-bit halves at 48 and 52. Each
    // half holds two 16-bit numbers: 0x00010000 is 1.0 and 0 is 0.0.
    Bytes v = r->data;
    int before = failures;
    // The fixed part follows the root's key "VS_VERSION_INFO" at offset 40.
    if (u32(v, 40) != FIXED_FILE_INFO_SIGNATURE || u32(v, 48) != 0x00010000 || u32(v, 52) != 0) {
        fail("version information", "file version is not 1.0.0.0");
    }
    // Fills version_keys and version_values, so it must run before the loop that looks for the
    // expected strings.
    walk_version_node(v, 0, 0);
    for (const ExpectedVersionString& e : VERSION_STRINGS) {
        bool found = false;
        for (int i = 0; i < version_string_count; ++i) {
            if (std::strcmp(version_keys[i].utf8, e.key) == 0) {
                // Assigned and not just set to true, so if a key occurs more than once, the last
                // value decides.
                found = std::strcmp(version_values[i].utf8, e.value) == 0;
            }
        }
        if (!found) {
            fail("version information: not as expected", e.key);
        }
    }
    // Tested here because find_by_number, unlike named_resource, does not look at the language.
    if (r->language != LANGUAGE_JAPANESE) {
        fail("version information", "not in Japanese");
    }
    if (failures == before && !truncated) {
        pass("version information: ソラクス 1.0, in Japanese");
    }
}

// Reports its own errors to stderr and sets *size only on success. They are not counted in
// failures, because main ends with exit code 2 when a file cannot be read.
bool read_file(const char* path, uint8_t* buffer, uint32_t capacity, uint32_t* size) {
    std::FILE* in = std::fopen(path, "rb");
    if (in == nullptr) {
        std::perror(path);
        return false;
    }
    size_t n = std::fread(buffer, 1, capacity, in);
    // The end-of-file mark is set only when fread asked for more bytes than the file had. Accepted
    // files are therefore shorter than the buffer, which leaves at least one zero byte behind them
    // for string_at.
    bool complete = std::feof(in) != 0;
    std::fclose(in);
    if (!complete) {
        std::fprintf(stderr, "%s: larger than %u bytes\n", path, capacity);
        return false;
    }
    *size = static_cast<uint32_t>(n);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: check_exe <sorakusu.exe | resources.res> [<icon.ico>]\n");
        return 2;
    }
    if (!read_file(argv[1], file_data, MAX_FILE_BYTES, &file_size)) {
        return 2;
    }
    bool with_icon = argc == 3;
    if (with_icon && !read_file(argv[2], icon_file, MAX_ICON_FILE_BYTES, &icon_file_size)) {
        return 2;
    }
    std::printf("Checking %s\n", argv[1]);

    // The two kinds of file need different readers, but both fill the same resource table. Imports
    // exist only in the linked program, so a .res file skips that check.
    if (looks_like_res_file()) {
        read_res_file();
    } else if (file_size >= 2 && file_data[0] == 'M' && file_data[1] == 'Z') {
        // Without valid headers there are no sections to convert addresses with, so neither of the
        // next two steps could find its table.
        if (read_pe_headers()) {
            check_imports();
            read_pe_resources();
        }
    } else {
        // The run goes on with an empty resource table, so each resource check then reports its
        // own missing entries.
        fail(argv[1], "neither a Windows program nor a .res file");
    }
    // The flag is shared by all readers: left set from reading the container, it would stop the
    // loops of the checks below before their first pass.
    truncated = false;
    list_resources();
    // The resource checks use the filled table and can come in any order, with their lines printed
    // in the order of the calls.
    check_menu();
    check_dialog(SETTINGS_DIALOG, SETTINGS_CONTROLS);
    check_dialog(ABOUT_DIALOG, ABOUT_CONTROLS);
    check_icon(with_icon);
    check_manifest();
    check_version();

    if (failures > 0) {
        std::printf("%d check(s) failed\n", failures);
        return 1;
    }
    std::printf("All checks passed\n");
    return 0;
}
