#include "sim/board/srecord_image.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
constexpr int LineCapacity = 600;

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The bytes after the record type, into `bytes`; their count, or -1.
int recordBytes(const char* text, uint8_t* bytes, int capacity)
{
    int count = 0;
    while (text[0] != '\0' && text[0] != '\r' && text[0] != '\n') {
        const int high = hexDigit(text[0]);
        const int low = text[1] != '\0' ? hexDigit(text[1]) : -1;
        if (high < 0 || low < 0 || count == capacity) return -1;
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

// Programs the data of an S1, S2 or S3 record, whose address has
// `addressBytes` bytes, through the page register.
const char* programData(BoardMemory& memory, const uint8_t* bytes, int count, int addressBytes, PageNaming& fileNaming)
{
    uint32_t address = 0;
    for (int k = 1; k <= addressBytes; ++k) address = address << 8 | bytes[k];
    for (int i = 1 + addressBytes; i < count - 1; ++i, ++address) {
        PageNaming naming = fileNaming;
        PagePlace place{};
        if (!placeOf(address, naming, place)) return "an address in no flash page";
        if (fileNaming != PageNaming::None && naming != fileNaming) return "banked and linear addresses mixed";
        fileNaming = naming;
        writeMemory(memory, PageRegisterAddress, place.page);
        if (programMemory(memory, place.address, bytes[i]) != WriteResult::Done)
            return "a byte cannot be programmed there";
    }
    return nullptr;
}

// Checks length and checksum of one record; the data bytes of S1, S2 and S3
// records are programmed, S0 and S5-S9 are taken as they come.
const char* programRecord(BoardMemory& memory, const char* line, PageNaming& fileNaming)
{
    if (line[0] != 'S') return "not an S-record";
    // "S" alone: no type, and the bytes after it are the line's end.
    if (line[1] == '\0' || line[1] == '\r' || line[1] == '\n') return "bad record length";
    uint8_t bytes[LineCapacity / 2];
    const int count = recordBytes(line + 2, bytes, static_cast<int>(sizeof bytes));
    if (count < 3 || bytes[0] != count - 1) return "bad record length";
    uint8_t sum = 0;
    for (int i = 0; i < count; ++i) sum = static_cast<uint8_t>(sum + bytes[i]);
    if (sum != 0xFF) return "bad checksum";
    if (line[1] == '0' || (line[1] >= '5' && line[1] <= '9')) return nullptr;
    if (line[1] < '1' || line[1] > '3') return "only S1, S2 and S3 data records are supported";
    const int addressBytes = line[1] - '0' + 1;
    if (count < addressBytes + 2) return "bad record length";
    return programData(memory, bytes, count, addressBytes, fileNaming);
}
} // namespace

bool programSRecordImage(BoardMemory& memory, const char* path, char* message, size_t messageSize)
{
    std::FILE* file = std::fopen(path, "r");
    if (file == nullptr) {
        std::snprintf(message, messageSize, "%s: cannot open: %s", path, std::strerror(errno));
        return false;
    }
    const uint8_t page = memory.registers[PageRegisterAddress];
    char line[LineCapacity];
    int lineNumber = 0;
    const char* problem = nullptr;
    PageNaming naming = PageNaming::None;
    while (problem == nullptr && std::fgets(line, sizeof line, file) != nullptr) {
        ++lineNumber;
        if (line[0] != '\r' && line[0] != '\n') problem = programRecord(memory, line, naming);
    }
    std::fclose(file);
    writeMemory(memory, PageRegisterAddress, page);
    if (problem != nullptr) std::snprintf(message, messageSize, "%s:%d: %s", path, lineNumber, problem);
    return problem == nullptr;
}
