#include "flash/srecord_loader.h"

#include <cerrno>
#include <cstdio>

#include "platform/files.h"

namespace {
constexpr int MaxRecordBytes = 255;
// "S", the type, then the count and the bytes it counts, two digits each.
constexpr int MaxRecordCharacters = 2 + 2 + 2 * MaxRecordBytes;

// Lines from bytes in memory, or from a file read a chunk at a time.
struct LineReader {
    FileHandle file;        // NoFile: the bytes are all in memory
    const uint8_t* unread;  // the bytes held and not yet taken
    size_t unreadCount;
    uint8_t chunk[4096];
    bool afterCarriageReturn; // an LF right after a CR ends no further line
    int64_t lineNumber;       // 64 bits: no file has that many lines
};

// One line without its line end and trailing blanks.
struct RecordLine {
    char text[MaxRecordCharacters];
    int length;
    // More characters than any record can have: the line was read no further,
    // so a line that never ends (a device, a binary file) is refused at once.
    bool overlong;
};

enum class LineResult : uint8_t { Line, EndOfFile, Failed };

LineResult readLine(LineReader& reader, RecordLine& line)
{
    line.length = 0;
    line.overlong = false;
    int pendingBlanks = 0; // stored only when something follows them
    bool anyCharacter = false;
    for (;;) {
        if (reader.unreadCount == 0) {
            const int n = reader.file == NoFile ? 0 : readFileBytes(reader.file, reader.chunk, sizeof reader.chunk);
            if (n < 0) return LineResult::Failed;
            if (n == 0) return anyCharacter ? LineResult::Line : LineResult::EndOfFile;
            reader.unread = reader.chunk;
            reader.unreadCount = static_cast<size_t>(n);
        }
        const char character = static_cast<char>(*reader.unread++);
        --reader.unreadCount;
        const bool continuesLineEnd = character == '\n' && reader.afterCarriageReturn;
        reader.afterCarriageReturn = character == '\r';
        if (continuesLineEnd) continue;
        if (character == '\r' || character == '\n') return LineResult::Line;
        anyCharacter = true;
        if (line.length + pendingBlanks == MaxRecordCharacters) {
            line.overlong = true;
            return LineResult::Line;
        }
        if (character == ' ' || character == '\t') {
            ++pendingBlanks;
            continue;
        }
        for (; pendingBlanks > 0; --pendingBlanks) line.text[line.length++] = ' ';
        line.text[line.length++] = character;
    }
}

int digitValue(char character)
{
    if (character >= '0' && character <= '9') return character - '0';
    if (character >= 'A' && character <= 'F') return character - 'A' + 10;
    if (character >= 'a' && character <= 'f') return character - 'a' + 10;
    return -1;
}

uint8_t pairValue(const char* digits)
{
    return static_cast<uint8_t>(digitValue(digits[0]) * 16 + digitValue(digits[1]));
}

// Decodes the count's bytes (address, data, checksum) of a well-formed record
// into `bytes`; returns the count, or the fault that rejects the record.
SRecordFault decodeRecord(const RecordLine& line, uint8_t* bytes, int& count)
{
    if (line.length == 0 || line.text[0] != 'S') return SRecordFault::NotARecord;
    if (line.overlong) return SRecordFault::CountMismatch;
    for (int i = 2; i < line.length; ++i) {
        if (digitValue(line.text[i]) < 0) return SRecordFault::BadDigit;
    }
    const int digits = line.length - 2;
    if (digits < 2) return SRecordFault::CountMismatch;
    count = pairValue(&line.text[2]);
    if (digits != 2 + 2 * count) return SRecordFault::CountMismatch;
    if (count < 3) return SRecordFault::CountTooSmall;
    unsigned sum = static_cast<unsigned>(count);
    for (int k = 0; k < count; ++k) {
        bytes[k] = pairValue(&line.text[4 + 2 * k]);
        sum += bytes[k];
    }
    // The checksum is the ones' complement of the sum of count, address and data.
    if ((sum & 0xFF) != 0xFF) return SRecordFault::BadChecksum;
    return SRecordFault::None;
}

enum class RecordAction : uint8_t { Skip, Load, End };

struct RecordKind {
    char type;
    RecordAction action;
};

// Every other type is rejected: S2, S3, S7 and S8 carry addresses of more
// than 16 bits, S4 and S6 are nothing this target's files hold.
constexpr RecordKind recordKinds[] = {
    {'0', RecordAction::Skip}, // header
    {'1', RecordAction::Load}, // data, 16-bit address
    {'5', RecordAction::Skip}, // record count
    {'9', RecordAction::End},  // start address
};

const RecordKind* findRecordKind(char type)
{
    for (const RecordKind& kind : recordKinds) {
        if (kind.type == type) return &kind;
    }
    return nullptr;
}

// Stores a data record's bytes; RunsPastEnd, with its address in `error`,
// when they would not all fit below 10000.
SRecordFault loadDataRecord(FlashImage& image, const uint8_t* bytes, int count, SRecordError& error)
{
    const unsigned address = static_cast<unsigned>(bytes[0] << 8 | bytes[1]);
    const unsigned dataCount = static_cast<unsigned>(count - 3); // less the address and the checksum
    if (address + dataCount > static_cast<unsigned>(FlashCellCount)) {
        error.address = static_cast<uint16_t>(address);
        return SRecordFault::RunsPastEnd;
    }
    for (unsigned k = 0; k < dataCount; ++k) storeCell(image, static_cast<int32_t>(address + k), bytes[2 + k]);
    return SRecordFault::None;
}

// Reads records up to S9 or the end of the file; the fault of the first bad one.
SRecordFault loadRecords(LineReader& reader, FlashImage& image, SRecordError& error)
{
    RecordLine line;
    uint8_t bytes[MaxRecordBytes];
    for (;;) {
        const LineResult result = readLine(reader, line);
        if (result == LineResult::EndOfFile) return SRecordFault::None;
        if (result == LineResult::Failed) {
            error.systemError = errno;
            return SRecordFault::CannotRead;
        }
        error.line = ++reader.lineNumber;
        if (line.length == 0 && !line.overlong) continue;
        error.recordType = line.length > 1 ? line.text[1] : ' ';
        int count = 0;
        const SRecordFault fault = decodeRecord(line, bytes, count);
        if (fault != SRecordFault::None) return fault;
        const RecordKind* kind = findRecordKind(line.text[1]);
        if (kind == nullptr) return SRecordFault::UnsupportedType;
        if (kind->action == RecordAction::End) return SRecordFault::None;
        if (kind->action != RecordAction::Load) continue;
        if (const SRecordFault stored = loadDataRecord(image, bytes, count, error); stored != SRecordFault::None) {
            return stored;
        }
    }
}

// In the order of SRecordFault up to RunsPastEnd; the file layer's reason, the
// record's type or its address fill the "%s" and "%04X". NoData has a
// sentence of its own.
constexpr const char* faultTexts[] = {
    "no fault",
    "the file cannot be opened: %s",
    "the file cannot be read: %s",
    "the line does not start with \"S\"",
    "a character is no hexadecimal digit",
    "the record's length does not match its count",
    "the count is below 3",
    "the checksum does not match",
    "S%s records cannot be loaded, only S0, S1, S5 and S9",
    "the record at %04X runs past FFFF",
};

// The record type as the message shows it: itself when printable, else its
// value in hexadecimal, so that no control character reaches a terminal.
void describeRecordType(char type, char (&text)[8])
{
    const auto code = static_cast<unsigned char>(type);
    if (code >= 0x20 && code < 0x7F) std::snprintf(text, sizeof text, "%c", type);
    else std::snprintf(text, sizeof text, "<%02X>", code);
}

// The load of both entry points: the image emptied, then filled from the
// reader's lines, or left empty with the walk as it was at a fault.
bool loadFrom(LineReader& reader, FlashImage& image, SRecordError& error)
{
    clearFlashCells(image);
    error = {SRecordFault::None, 0, ' '};
    error.fault = loadRecords(reader, image, error);
    if (error.fault != SRecordFault::None) {
        clearFlashCells(image);
        return false;
    }
    image.programmingCursor = 0;
    image.programmingPage = 0;
    return true;
}

bool holdsData(const FlashImage& image) { return nextPresentCell(image, 0) != ImageCellCount; }
} // namespace

bool loadSRecords(const char* path, FlashImage& image, SRecordError& error)
{
    LineReader reader{};
    reader.file = openFileForReading(path);
    if (reader.file == NoFile) {
        clearFlashCells(image);
        error = {SRecordFault::CannotOpen, 0, ' ', 0, errno};
        return false;
    }
    const bool loaded = loadFrom(reader, image, error);
    closeFile(reader.file);
    return loaded;
}

bool loadSRecordBytes(const uint8_t* bytes, size_t size, FlashImage& image, SRecordError& error)
{
    LineReader reader{};
    reader.file = NoFile;
    reader.unread = bytes;
    reader.unreadCount = size;
    return loadFrom(reader, image, error);
}

bool loadProgramRecords(const char* path, FlashImage& image, SRecordError& error)
{
    if (!loadSRecords(path, image, error)) return false;
    if (holdsData(image)) return true;
    error = {SRecordFault::NoData, 0, ' '};
    return false;
}

void describeSRecordError(const char* path, const SRecordError& error, char* text, int size)
{
    const auto length = static_cast<size_t>(size);
    if (error.fault == SRecordFault::NoData) {
        std::snprintf(text, length, "%s holds no data: no S1 record carries a byte.", path);
        return;
    }
    const char* format = faultTexts[static_cast<int>(error.fault)];
    char type[8];
    describeRecordType(error.recordType, type);
    char what[160];
    switch (error.fault) {
    case SRecordFault::CannotOpen:
    case SRecordFault::CannotRead:
        std::snprintf(what, sizeof what, format, fileErrorText(error.systemError));
        break;
    case SRecordFault::UnsupportedType:
        std::snprintf(what, sizeof what, format, type);
        break;
    case SRecordFault::RunsPastEnd:
        std::snprintf(what, sizeof what, format, static_cast<unsigned>(error.address));
        break;
    default:
        std::snprintf(what, sizeof what, "%s", format);
        break;
    }
    if (error.line == 0) {
        std::snprintf(text, length, "%s: %s.", path, what);
    } else {
        std::snprintf(text, length, "%s, line %lld: %s.", path, static_cast<long long>(error.line), what);
    }
}

bool looksLikeSRecordFile(const char* path)
{
    const FileHandle file = openFileForReading(path);
    if (file == NoFile) return false;
    uint8_t head[2] = {};
    const int n = readFileBytes(file, head, sizeof head);
    closeFile(file);
    return n == 2 && head[0] == 'S' && head[1] >= '0' && head[1] <= '9';
}
