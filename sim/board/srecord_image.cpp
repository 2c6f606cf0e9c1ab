#include "sim/board/srecord_image.h"

#include "sim/board/image_bytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

// The faults are told in the words of harnox's own S-record reader.
namespace {
constexpr int LineCapacity = 600;

// What is wrong with a line, in words.
struct Problem {
    char text[512];
};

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

// Programs the data of an S1, S2 or S3 record, whose address has
// `addressBytes` bytes.
bool programData(BoardMemory& memory, const uint8_t* bytes, int count, int addressBytes, PageNaming& fileNaming,
                 Problem& problem)
{
    uint32_t start = 0;
    for (int k = 1; k <= addressBytes; ++k) start = start << 8 | bytes[k];
    const ImageRun run{start, bytes + 1 + addressBytes, static_cast<size_t>(count - 2 - addressBytes),
                       2 * addressBytes, "record"};
    return programImageRun(memory, run, fileNaming, problem.text, sizeof problem.text);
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
