#include "flash/srecord_loader.h"

#include <cerrno>
#include <cstdio>

#include "flash/load_address.h"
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
    int addressBytes;
};

// S4 is nothing this target's files hold; every other type is rejected too.
constexpr RecordKind recordKinds[] = {
    {'0', RecordAction::Skip, 2}, // header
    {'1', RecordAction::Load, 2}, // data, 16-bit address
    {'2', RecordAction::Load, 3}, // data, 24-bit address
    {'3', RecordAction::Load, 4}, // data, 32-bit address
    {'5', RecordAction::Skip, 2}, // record count
    {'6', RecordAction::Skip, 3}, // record count, 24 bits
    {'7', RecordAction::End, 4},  // start address, 32 bits
    {'8', RecordAction::End, 3},  // start address, 24 bits
    {'9', RecordAction::End, 2},  // start address
};

const RecordKind* findRecordKind(char type)
{
    for (const RecordKind& kind : recordKinds) {
        if (kind.type == type) return &kind;
    }
    return nullptr;
}

// The loader's faults of the placements, in the order of Placement.
constexpr SRecordFault placementFaults[] = {
    SRecordFault::None,           SRecordFault::RunsPastEnd,   SRecordFault::OutsidePages,
    SRecordFault::MixedConventions, SRecordFault::TwoValues,   SRecordFault::GivenTwice,
    SRecordFault::ParameterBlock, SRecordFault::RegisterBlock, SRecordFault::MonitorCode,
};

// The address a record's first bytes hold, high byte first.
uint32_t recordAddress(const RecordKind& kind, const uint8_t* bytes)
{
    uint32_t address = 0;
    for (int k = 0; k < kind.addressBytes; ++k) address = address << 8 | bytes[k];
    return address;
}

// Stores a data record's bytes; at a fault the address it names goes into `error`.
SRecordFault loadDataRecord(FlashImage& image, const RecordKind& kind, const uint8_t* bytes, int count,
                            PlacementRules& rules, SRecordError& error)
{
    const uint32_t address = recordAddress(kind, bytes);
    const auto dataCount = static_cast<uint32_t>(count - kind.addressBytes - 1); // less the checksum
    uint32_t named = 0;
    const Placement placement = placeBytes(image, address, bytes + kind.addressBytes, dataCount, rules, named);
    if (placement != Placement::Placed) error.address = named;
    return placementFaults[static_cast<int>(placement)];
}

// Reads every record of the file; the fault of the first bad one.
SRecordFault loadRecords(LineReader& reader, FlashImage& image, bool parameterBlock, SRecordError& error)
{
    RecordLine line;
    uint8_t bytes[MaxRecordBytes];
    PlacementRules rules;
    rules.parameterBlock = parameterBlock;
    int64_t endLine = 0; // the line of the S7, S8 or S9 once one came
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
        if (count < kind->addressBytes + 1) return SRecordFault::CountTooSmall;
        if (kind->action == RecordAction::End && endLine == 0) endLine = error.line;
        if (kind->action != RecordAction::Load) continue;
        if (endLine != 0) {
            error.address = recordAddress(*kind, bytes);
            error.endLine = endLine;
            return SRecordFault::DataAfterEnd;
        }
        if (const SRecordFault stored = loadDataRecord(image, *kind, bytes, count, rules, error);
            stored != SRecordFault::None) {
            return stored;
        }
    }
}

// In the order of SRecordFault up to DataAfterEnd; the file layer's
// reason, the record's type, the count's least value, addresses or a line
// fill the "%s" and "%d". NoData has a sentence of its own.
constexpr const char* faultTexts[] = {
    "no fault",
    "the file cannot be opened: %s",
    "the file cannot be read: %s",
    "the line does not start with \"S\"",
    "a character is no hexadecimal digit",
    "the record's length does not match its count",
    "the count is below %d",
    "the checksum does not match",
    "S%s records cannot be loaded, only S0-S3 and S5-S9",
    "the record at %s runs past %s",
    "the address %s is in no flash page (banked 3C8000-3FBFFF, linear 0F0000-0FFFFF)",
    "the record at %s is %s, but the records before it are %s",
    "%s and %s are the same byte, given two values",
    "the byte at %s is given two values, by this record and one before it",
    "the record at %s writes into page 3D, the parameter block",
    "the record at %s writes into 0000-03FF, the register block",
    "the record at %s writes into F800-FFFF, the monitor",
    "the record at %s comes after the end record of line %lld",
};

// The record type as the message shows it: itself when printable, else its
// value in hexadecimal, so that no control character reaches a terminal.
void describeRecordType(char type, char (&text)[8])
{
    const auto code = static_cast<unsigned char>(type);
    if (code >= 0x20 && code < 0x7F) std::snprintf(text, sizeof text, "%c", type);
    else std::snprintf(text, sizeof text, "<%02X>", code);
}

// An address as the record of `type` writes it: 4, 6 or 8 digits.
void describeRecordAddress(char type, uint32_t address, char (&text)[12])
{
    const RecordKind* kind = findRecordKind(type);
    std::snprintf(text, sizeof text, "%0*X", kind != nullptr ? 2 * kind->addressBytes : 4, static_cast<unsigned>(address));
}

// The byte's other name: page and offset for a 16-bit address, the 16-bit
// address for a banked or linear one.
void describeOtherName(uint32_t address, char (&text)[12])
{
    const int32_t cell = cellOfLoadAddress(address);
    if (conventionOf(address) != AddressConvention::SixteenBit) {
        std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(cell));
        return;
    }
    const PageOffset place = pageOffsetOfCell(cell);
    char banked[8];
    pageOffsetText(place.page, place.offset, banked);
    std::snprintf(text, sizeof text, "%s", banked);
}

// The load of both entry points: the image emptied, then filled from the
// reader's lines, or left empty with the walk as it was at a fault.
bool loadFrom(LineReader& reader, FlashImage& image, bool parameterBlock, SRecordError& error)
{
    clearFlashCells(image);
    error = {SRecordFault::None, 0, ' '};
    error.fault = loadRecords(reader, image, parameterBlock, error);
    if (error.fault != SRecordFault::None) {
        clearFlashCells(image);
        return false;
    }
    image.programmingCursor = 0;
    image.programmingPage = 0;
    return true;
}

bool loadFile(const char* path, FlashImage& image, bool parameterBlock, SRecordError& error)
{
    LineReader reader{};
    reader.file = openFileForReading(path);
    if (reader.file == NoFile) {
        clearFlashCells(image);
        error = {SRecordFault::CannotOpen, 0, ' ', 0, errno};
        return false;
    }
    const bool loaded = loadFrom(reader, image, parameterBlock, error);
    closeFile(reader.file);
    return loaded;
}

bool holdsData(const FlashImage& image) { return nextPresentCell(image, 0) != ImageCellCount; }
} // namespace

bool loadSRecords(const char* path, FlashImage& image, SRecordError& error)
{
    return loadFile(path, image, true, error);
}

bool loadSRecordBytes(const uint8_t* bytes, size_t size, FlashImage& image, SRecordError& error)
{
    LineReader reader{};
    reader.file = NoFile;
    reader.unread = bytes;
    reader.unreadCount = size;
    return loadFrom(reader, image, true, error);
}

bool loadProgramRecords(const char* path, FlashImage& image, SRecordError& error, bool parameterBlock)
{
    if (!loadFile(path, image, parameterBlock, error)) return false;
    if (holdsData(image)) return true;
    error = {SRecordFault::NoData, 0, ' '};
    return false;
}

void describeSRecordError(const char* path, const SRecordError& error, char* text, int size)
{
    const auto length = static_cast<size_t>(size);
    if (error.fault == SRecordFault::NoData) {
        std::snprintf(text, length, "%s holds no data: no S1, S2 or S3 record carries a byte.", path);
        return;
    }
    const char* format = faultTexts[static_cast<int>(error.fault)];
    char type[8];
    describeRecordType(error.recordType, type);
    char address[12];
    describeRecordAddress(error.recordType, error.address, address);
    char what[200];
    switch (error.fault) {
    case SRecordFault::CannotOpen:
    case SRecordFault::CannotRead:
        std::snprintf(what, sizeof what, format, fileErrorText(error.systemError));
        break;
    case SRecordFault::CountTooSmall: {
        const RecordKind* kind = findRecordKind(error.recordType);
        std::snprintf(what, sizeof what, format, kind != nullptr ? kind->addressBytes + 1 : 3);
        break;
    }
    case SRecordFault::UnsupportedType:
        std::snprintf(what, sizeof what, format, type);
        break;
    case SRecordFault::RunsPastEnd: {
        char last[12];
        describeRecordAddress(error.recordType, lastAddressOfRun(error.address), last);
        std::snprintf(what, sizeof what, format, address, last);
        break;
    }
    case SRecordFault::OutsidePages:
    case SRecordFault::GivenTwice:
    case SRecordFault::ParameterBlock:
    case SRecordFault::RegisterBlock:
    case SRecordFault::MonitorCode:
        std::snprintf(what, sizeof what, format, address);
        break;
    case SRecordFault::DataAfterEnd:
        std::snprintf(what, sizeof what, format, address, static_cast<long long>(error.endLine));
        break;
    case SRecordFault::MixedConventions: {
        const bool linear = conventionOf(error.address) == AddressConvention::Linear;
        std::snprintf(what, sizeof what, format, address, linear ? "linear" : "banked", linear ? "banked" : "linear");
        break;
    }
    case SRecordFault::TwoValues: {
        char other[12];
        describeOtherName(error.address, other);
        std::snprintf(what, sizeof what, format, address, other);
        break;
    }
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
