#include "sim/board/srecord_image.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

// The faults are told in the words of harnox's own S-record reader.
namespace {
constexpr int LineCapacity = 600;

// What is wrong with a line, in words.
struct Problem {
    char text[512];
};

// What a path that is no regular file names; null for a regular file, and
// for one that is not there (its open says why).
const char* notRegularFile(const char* path)
{
    std::error_code error;
    switch (std::filesystem::status(path, error).type()) {
    case std::filesystem::file_type::directory: return "a folder";
    case std::filesystem::file_type::fifo: return "a FIFO";
    case std::filesystem::file_type::block:
    case std::filesystem::file_type::character: return "a device";
    case std::filesystem::file_type::socket: return "a socket";
    default: return nullptr;
    }
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool endsLine(char c) { return c == '\0' || c == '\r' || c == '\n'; }

// The bytes after the record type, into `bytes`; their count, -1 for a
// character that is no hexadecimal digit, -2 for an odd count of digits or
// more bytes than the capacity.
int recordBytes(const char* text, uint8_t* bytes, int capacity)
{
    int count = 0;
    while (!endsLine(text[0])) {
        const int high = hexDigit(text[0]);
        if (high < 0) return -1;
        if (endsLine(text[1])) return -2;
        const int low = hexDigit(text[1]);
        if (low < 0) return -1;
        if (count == capacity) return -2;
        bytes[count++] = static_cast<uint8_t>(high << 4 | low);
        text += 2;
    }
    return count;
}

// How a file's addresses above FFFF name the flash pages: banked, the page
// in bits 16-23 and the window's address below (3C8000-3FBFFF); linear, page
// x 4000 + offset - 8000 (0F0000-0FFFFF). A file keeps to one of them.
enum class PageNaming : uint8_t { None, Banked, Linear };

struct PagePlace {
    uint8_t page;
    uint16_t address; // in the window, or a 16-bit address with page 3C there
};

constexpr uint32_t LinearStart = uint32_t{FirstFlashPage} * FlashPageSize;
constexpr uint32_t LinearEnd = LinearStart + FlashPageCount * FlashPageSize;

// Where the byte at a record's `address` goes; false for an address in no page.
bool placeOf(uint32_t address, PageNaming& naming, PagePlace& place)
{
    if (address < 0x10000) {
        place = {FirstFlashPage, static_cast<uint16_t>(address)};
        return true;
    }
    if (address >= LinearStart && address < LinearEnd) {
        naming = PageNaming::Linear;
        place = {static_cast<uint8_t>(address / FlashPageSize),
                 static_cast<uint16_t>(WindowStart + address % FlashPageSize)};
        return true;
    }
    const auto page = static_cast<uint8_t>(address >> 16);
    const auto offset = static_cast<uint16_t>(address);
    if (address >> 24 != 0 || page < FirstFlashPage || page >= FirstFlashPage + FlashPageCount ||
        offset < WindowStart || offset >= WindowEnd) {
        return false;
    }
    naming = PageNaming::Banked;
    place = {page, offset};
    return true;
}

const char* namingText(PageNaming naming) { return naming == PageNaming::Linear ? "linear" : "banked"; }

// Programs the data of an S1, S2 or S3 record, whose address has
// `addressBytes` bytes, through the page register.
bool programData(BoardMemory& memory, const uint8_t* bytes, int count, int addressBytes, PageNaming& fileNaming,
                 Problem& problem)
{
    uint32_t start = 0;
    for (int k = 1; k <= addressBytes; ++k) start = start << 8 | bytes[k];
    const int digits = 2 * addressBytes;
    uint32_t address = start;
    for (int i = 1 + addressBytes; i < count - 1; ++i, ++address) {
        PageNaming naming = fileNaming;
        PagePlace place{};
        if (!placeOf(address, naming, place)) {
            std::snprintf(problem.text, sizeof problem.text,
                          "the address %0*X is in no flash page (banked 3C8000-3FBFFF, linear 0F0000-0FFFFF)", digits,
                          static_cast<unsigned>(address));
            return false;
        }
        if (fileNaming != PageNaming::None && naming != fileNaming) {
            std::snprintf(problem.text, sizeof problem.text, "the record at %0*X is %s, but the records before it are %s",
                          digits, static_cast<unsigned>(start), namingText(naming), namingText(fileNaming));
            return false;
        }
        fileNaming = naming;
        writeMemory(memory, PageRegisterAddress, place.page);
        if (programMemory(memory, place.address, bytes[i]) != WriteResult::Done) {
            std::snprintf(problem.text, sizeof problem.text, "the byte at %0*X cannot be programmed", digits,
                          static_cast<unsigned>(address));
            return false;
        }
    }
    return true;
}

bool refuse(Problem& problem, const char* text)
{
    std::snprintf(problem.text, sizeof problem.text, "%s", text);
    return false;
}

// Checks length and checksum of one record; the data bytes of S1, S2 and S3
// records are programmed, S0 and S5-S9 are taken as they come.
bool programRecord(BoardMemory& memory, const char* line, PageNaming& fileNaming, Problem& problem)
{
    if (line[0] != 'S') return refuse(problem, "the line does not start with \"S\"");
    constexpr const char* lengthMismatch = "the record's length does not match its count";
    // "S" alone: no type, and the bytes after it are the line's end.
    if (endsLine(line[1])) return refuse(problem, lengthMismatch);
    uint8_t bytes[LineCapacity / 2];
    const int count = recordBytes(line + 2, bytes, static_cast<int>(sizeof bytes));
    if (count == -1) return refuse(problem, "a character is no hexadecimal digit");
    if (count < 3 || bytes[0] != count - 1) return refuse(problem, lengthMismatch);
    uint8_t sum = 0;
    for (int i = 0; i < count; ++i) sum = static_cast<uint8_t>(sum + bytes[i]);
    if (sum != 0xFF) return refuse(problem, "the checksum does not match");
    if (line[1] == '0' || (line[1] >= '5' && line[1] <= '9')) return true;
    if (line[1] < '1' || line[1] > '3') {
        std::snprintf(problem.text, sizeof problem.text, "S%c records cannot be loaded, only S0-S3 and S5-S9", line[1]);
        return false;
    }
    const int addressBytes = line[1] - '0' + 1;
    if (count < addressBytes + 2) return refuse(problem, lengthMismatch);
    return programData(memory, bytes, count, addressBytes, fileNaming, problem);
}
} // namespace

bool programSRecordImage(BoardMemory& memory, const char* path, char* message, size_t messageSize)
{
    // A FIFO's open would wait for a writer.
    if (const char* kind = notRegularFile(path)) {
        std::snprintf(message, messageSize, "%s: the file cannot be opened: not a regular file (%s).", path, kind);
        return false;
    }
    std::FILE* file = std::fopen(path, "r");
    if (file == nullptr) {
        std::snprintf(message, messageSize, "%s: the file cannot be opened: %s.", path, std::strerror(errno));
        return false;
    }
    const uint8_t page = memory.registers[PageRegisterAddress];
    char line[LineCapacity];
    int lineNumber = 0;
    bool good = true;
    Problem problem{};
    PageNaming naming = PageNaming::None;
    while (good && std::fgets(line, sizeof line, file) != nullptr) {
        ++lineNumber;
        if (line[0] != '\r' && line[0] != '\n') good = programRecord(memory, line, naming, problem);
    }
    const int readError = std::ferror(file) != 0 ? errno : 0;
    std::fclose(file);
    writeMemory(memory, PageRegisterAddress, page);
    if (readError != 0) {
        std::snprintf(message, messageSize, "%s: the file cannot be read: %s.", path, std::strerror(readError));
        return false;
    }
    if (!good) std::snprintf(message, messageSize, "%s, line %d: %s.", path, lineNumber, problem.text);
    return good;
}
