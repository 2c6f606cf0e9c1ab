#include "sim/srecord_image.h"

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

// Checks length and checksum of one record; the data bytes of an S1 record
// are programmed, S0, S5 and S9 are taken as they come.
const char* programRecord(BoardMemory& memory, const char* line)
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
    if (line[1] == '0' || line[1] == '5' || line[1] == '9') return nullptr;
    if (line[1] != '1') return "only S1 data records are supported";
    const uint16_t address = static_cast<uint16_t>(bytes[1] << 8 | bytes[2]);
    for (int i = 3; i < count - 1; ++i)
        if (programMemory(memory, static_cast<uint16_t>(address + i - 3), bytes[i]) != WriteResult::Done)
            return "a byte cannot be programmed there";
    return nullptr;
}
} // namespace

bool programSRecordImage(BoardMemory& memory, const char* path, char* message, size_t messageSize)
{
    std::FILE* file = std::fopen(path, "r");
    if (file == nullptr) {
        std::snprintf(message, messageSize, "%s: cannot open", path);
        return false;
    }
    const uint8_t page = memory.registers[PageRegisterAddress];
    writeMemory(memory, PageRegisterAddress, FirstFlashPage);
    char line[LineCapacity];
    int lineNumber = 0;
    const char* problem = nullptr;
    while (problem == nullptr && std::fgets(line, sizeof line, file) != nullptr) {
        ++lineNumber;
        if (line[0] != '\r' && line[0] != '\n') problem = programRecord(memory, line);
    }
    std::fclose(file);
    writeMemory(memory, PageRegisterAddress, page);
    if (problem != nullptr) std::snprintf(message, messageSize, "%s:%d: %s", path, lineNumber, problem);
    return problem == nullptr;
}
