// The S-record loader: line ends, record checks and the notice of a rejected
// file, on files written into the test's own directory.
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "flash/flash_image.h"
#include "flash/srecord_loader.h"
#include "platform/files.h"
#include "tests/flash/flash_fixture.h"

namespace {
// A well-formed record: type ("S1"), address, data, with count and checksum.
std::string record(const char* type, unsigned address, const std::vector<uint8_t>& data)
{
    unsigned sum = static_cast<unsigned>(data.size() + 3) + (address >> 8) + (address & 0xFF);
    char text[600];
    int length = std::snprintf(text, sizeof text, "%s%02X%04X", type, static_cast<unsigned>(data.size() + 3),
                               address);
    for (uint8_t byte : data) {
        length += std::snprintf(text + length, sizeof text - length, "%02X", byte);
        sum += byte;
    }
    std::snprintf(text + length, sizeof text - length, "%02X", ~sum & 0xFF);
    return text;
}

const std::string Header = "S00600004844521B"; // "HDR"
const std::string End = "S9030000FC";

std::string lines(std::initializer_list<std::string> records, const char* lineEnd = "\r\n")
{
    std::string text;
    for (const std::string& line : records) text += line + lineEnd;
    return text;
}

int presentCells(const FlashImage& image)
{
    int count = 0;
    for (uint16_t cell : image.cells) count += isPresent(cell) ? 1 : 0;
    return count;
}

struct Cell {
    unsigned address;
    uint16_t value;
};

struct GoodFile {
    const char* what;
    std::string contents;
    int present;
    std::vector<Cell> cells;
};

class SRecordLoader : public FlashFixture {};

// The same contents loaded from memory give the same cells, walk and error as
// the file's load gave into `fromFile` and `fileError`.
void expectSameLoadFromMemory(const std::string& contents, const FlashImage& fromFile, const SRecordError& fileError,
                              const char* what)
{
    static FlashImage image;
    image.cells[0x4444] = 0x8011;
    image.programmingCursor = 0x1234;
    image.programmingPage = 0x3F;
    SRecordError error;
    const bool loaded =
        loadSRecordBytes(reinterpret_cast<const uint8_t*>(contents.data()), contents.size(), image, error);
    EXPECT_EQ(loaded, fileError.fault == SRecordFault::None) << what;
    EXPECT_EQ(error.fault, fileError.fault) << what;
    EXPECT_EQ(error.line, fileError.line) << what;
    EXPECT_EQ(error.recordType, fileError.recordType) << what;
    EXPECT_EQ(error.address, fileError.address) << what;
    EXPECT_EQ(std::memcmp(image.cells, fromFile.cells, sizeof image.cells), 0) << what;
    EXPECT_EQ(image.programmingCursor, fromFile.programmingCursor) << what;
    EXPECT_EQ(image.programmingPage, fromFile.programmingPage) << what;
}

// The data of a record of count FF: 252 bytes 00 to FB.
std::vector<uint8_t> longestData()
{
    std::vector<uint8_t> bytes(252);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i);
    return bytes;
}

TEST_F(SRecordLoader, LoadsEveryWellFormedFile)
{
    const std::string data = record("S1", 0x1000, {0x86, 0x12, 0x00, 0xFF});
    const std::vector<Cell> dataCells = {{0x0FFF, 0}, {0x1000, 0x8086}, {0x1001, 0x8012},
                                         {0x1002, 0x8000}, {0x1003, 0x80FF}, {0x1004, 0}};
    std::string lowerCase = data;
    for (char& c : lowerCase) c = static_cast<char>(std::tolower(c));
    lowerCase[0] = 'S';
    const GoodFile files[] = {
        {"header and end only", lines({Header, End}), 0, {}},
        {"CR LF", lines({Header, data, End}), 4, dataCells},
        {"LF", lines({Header, data, End}, "\n"), 4, dataCells},
        {"CR", lines({Header, data, End}, "\r"), 4, dataCells},
        {"blank lines, trailing blanks, no last line end",
         "\r\n" + Header + " \t\r\n\r\n\n" + data + "   \n\t\n" + End, 4, dataCells},
        {"lower-case digits", lines({lowerCase, End}), 4, dataCells},
        {"S0 among the data, S5 skipped, no S9",
         lines({data, Header, record("S1", 0x2000, {0x55}), "S5030002FA"}), 5,
         {{0x1000, 0x8086}, {0x2000, 0x8055}}},
        {"records without data after S9", lines({data, End, Header, "S5030001FB", End}), 4, dataCells},
        {"a byte given twice alike", lines({data, record("S1", 0x1001, {0x12, 0x00})}), 4, dataCells},
        {"a record whose last byte is at F7FF, below the monitor",
         lines({record("S1", 0xF7F8, {1, 2, 3, 4, 5, 6, 7, 8}), End}), 8,
         {{0xF7F8, 0x8001}, {0xF7FF, 0x8008}, {0xF800, 0}}},
        {"RAM right above the register block", lines({record("S1", 0x0400, {0x77}), End}), 1,
         {{0x03FF, 0}, {0x0400, 0x8077}}},
        {"count 3 at FFFF", lines({record("S1", 0xFFFF, {}), End}), 0, {}},
        {"count 3 carries no data", lines({record("S1", 0x3000, {}), End}), 0, {}},
        {"an empty file", "", 0, {}},
        {"the longest record, count FF", lines({record("S1", 0x4000, longestData())}), 252,
         {{0x4000, 0x8000}, {0x40FB, 0x80FB}, {0x40FC, 0}}},
    };
    for (const GoodFile& file : files) {
        writeFile("good.s19", file.contents);
        target_.flashImage.cells[0x4444] = 0x8011; // a load never merges with the one before
        target_.flashImage.programmingCursor = 0x1234;
        target_.flashImage.programmingPage = 0x3F;
        SRecordError error;
        ASSERT_TRUE(loadSRecords("good.s19", target_.flashImage, error)) << file.what;
        EXPECT_EQ(error.fault, SRecordFault::None) << file.what;
        EXPECT_EQ(presentCells(target_.flashImage), file.present) << file.what;
        for (const Cell& cell : file.cells) {
            EXPECT_EQ(target_.flashImage.cells[cell.address], cell.value) << file.what << " at " << cell.address;
        }
        EXPECT_EQ(target_.flashImage.programmingCursor, 0) << file.what;
        EXPECT_EQ(target_.flashImage.programmingPage, 0) << file.what;
        expectSameLoadFromMemory(file.contents, target_.flashImage, error, file.what);
    }
}

struct BadFile {
    const char* what;
    std::string contents;
    SRecordFault fault;
    int64_t line;
    char type;
    uint16_t address = 0; // of a record that runs past FFFF
};

TEST_F(SRecordLoader, RejectsTheFileAtItsFirstBadRecord)
{
    const std::string data = record("S1", 0x1000, {0x86, 0x12});
    std::string badDigit = data;
    badDigit[9] = 'G';
    std::string badChecksum = data;
    badChecksum.back() = badChecksum.back() == '0' ? '1' : '0';
    const BadFile files[] = {
        {"no S", lines({Header, "X" + data.substr(1)}), SRecordFault::NotARecord, 2, '1'},
        {"a leading blank", lines({" " + data}), SRecordFault::NotARecord, 1, 'S'},
        {"no hexadecimal digit", lines({data, badDigit}), SRecordFault::BadDigit, 2, '1'},
        {"a digit too many", lines({data + "0"}), SRecordFault::CountMismatch, 1, '1'},
        {"a byte too few", lines({data.substr(0, data.size() - 2)}), SRecordFault::CountMismatch, 1, '1'},
        {"no count", lines({"S1"}), SRecordFault::CountMismatch, 1, '1'},
        {"longer than any record", lines({"S1FF" + std::string(600, '0')}), SRecordFault::CountMismatch, 1, '1'},
        {"count below 3", lines({"S10200FD"}), SRecordFault::CountTooSmall, 1, '1'},
        {"wrong checksum", lines({Header, data, badChecksum}), SRecordFault::BadChecksum, 3, '1'},
        {"S4", lines({record("S4", 0x0000, {})}), SRecordFault::UnsupportedType, 1, '4'},
        {"a type that is no digit", lines({"SX030000FC"}), SRecordFault::UnsupportedType, 1, 'X'},
        {"blank lines count, LF", lines({Header, "", data, "", "S1"}, "\n"), SRecordFault::CountMismatch, 5, '1'},
        // Read in binary: a Ctrl-Z ends no file early.
        {"Ctrl-Z before the last record", lines({data, "\x1A", data}), SRecordFault::NotARecord, 2, ' '},
        {"a control character as type", lines({data, "S\x1B" "030000FC"}), SRecordFault::UnsupportedType, 2, '\x1B'},
        {"NUL as type", lines({std::string("S\0" "030000FC", 10)}), SRecordFault::UnsupportedType, 1, '\0'},
        {"blanks beyond the longest record", lines({Header, std::string(515, ' ')}), SRecordFault::NotARecord, 2,
         ' '},
        // Past FFFF a record would go on at 0000, into the registers and RAM.
        {"a record past FFFF", lines({Header, data, record("S1", 0xFFF8, {1, 2, 3, 4, 5, 6, 7, 8, 9}), End}),
         SRecordFault::RunsPastEnd, 3, '1', 0xFFF8},
        {"one byte at FFFF and one past", lines({record("S1", 0xFFFF, {1, 2})}), SRecordFault::RunsPastEnd, 1, '1',
         0xFFFF},
    };
    for (const BadFile& file : files) {
        writeFile("bad.s19", file.contents);
        target_.flashImage.programmingCursor = 0x1234;
        target_.flashImage.programmingPage = 0x3F;
        SRecordError error;
        EXPECT_FALSE(loadSRecords("bad.s19", target_.flashImage, error)) << file.what;
        EXPECT_EQ(error.fault, file.fault) << file.what;
        EXPECT_EQ(error.line, file.line) << file.what;
        EXPECT_EQ(error.recordType, file.type) << file.what;
        EXPECT_EQ(error.address, file.address) << file.what;
        EXPECT_EQ(presentCells(target_.flashImage), 0) << file.what; // not even the good records before
        EXPECT_EQ(target_.flashImage.programmingCursor, 0x1234) << file.what;
        EXPECT_EQ(target_.flashImage.programmingPage, 0x3F) << file.what;
        expectSameLoadFromMemory(file.contents, target_.flashImage, error, file.what);
    }
}

TEST_F(SRecordLoader, DescribesTheFileTheLineAndTheFault)
{
    const struct {
        SRecordError error;
        const char* text;
    } cases[] = {
        {{SRecordFault::BadChecksum, 3, '1'}, "ETHERNET.s19, line 3: the checksum does not match."},
        {{SRecordFault::UnsupportedType, 12, '4'},
         "ETHERNET.s19, line 12: S4 records cannot be loaded, only S0-S3 and S5-S9."},
        {{SRecordFault::NotARecord, 1, 'X'}, "ETHERNET.s19, line 1: the line does not start with \"S\"."},
        {{SRecordFault::CannotOpen, 0, ' ', 0, ENOENT},
         "ETHERNET.s19: the file cannot be opened: No such file or directory."},
        {{SRecordFault::CannotOpen, 0, ' ', 0, FileIsFifo},
         "ETHERNET.s19: the file cannot be opened: not a regular file (a FIFO)."},
        {{SRecordFault::CannotRead, 0, ' ', 0, EIO}, "ETHERNET.s19: the file cannot be read: Input/output error."},
        {{SRecordFault::RunsPastEnd, 3, '1', 0xFFF8}, "ETHERNET.s19, line 3: the record at FFF8 runs past FFFF."},
        {{SRecordFault::NoData, 0, ' '}, "ETHERNET.s19 holds no data: no S1, S2 or S3 record carries a byte."},
        // A type that is no printable character is shown by its value.
        {{SRecordFault::UnsupportedType, 2, '\x1B'},
         "ETHERNET.s19, line 2: S<1B> records cannot be loaded, only S0-S3 and S5-S9."},
        {{SRecordFault::UnsupportedType, 1, '\0'},
         "ETHERNET.s19, line 1: S<00> records cannot be loaded, only S0-S3 and S5-S9."},
        {{SRecordFault::UnsupportedType, 1, static_cast<char>(0xC3)},
         "ETHERNET.s19, line 1: S<C3> records cannot be loaded, only S0-S3 and S5-S9."},
        {{SRecordFault::UnsupportedType, 1, '\x7F'},
         "ETHERNET.s19, line 1: S<7F> records cannot be loaded, only S0-S3 and S5-S9."},
        {{SRecordFault::BadDigit, 3000000000LL, '1'}, "ETHERNET.s19, line 3000000000: a character is no hexadecimal digit."},
    };
    for (const auto& entry : cases) {
        char text[200];
        describeSRecordError("ETHERNET.s19", entry.error, text, sizeof text);
        EXPECT_STREQ(text, entry.text);
    }
}

TEST_F(SRecordLoader, ReadsIntoTheImageItIsGivenFromAnyPath)
{
    static FlashImage other;
    resetFlashImage(other);
    std::filesystem::create_directory("code");
    writeFile("code/program.s19", lines({record("S1", 0xC000, {0xCF, 0x0C, 0x00}), End}));
    SRecordError error;
    ASSERT_TRUE(loadSRecords("code/program.s19", other, error));
    EXPECT_EQ(other.cells[0xC000], 0x80CF);
    EXPECT_EQ(presentCells(other), 3);
    EXPECT_EQ(presentCells(target_.flashImage), 0);

    EXPECT_FALSE(loadSRecords("code/missing.s19", other, error));
    EXPECT_EQ(error.fault, SRecordFault::CannotOpen);
    EXPECT_EQ(error.systemError, ENOENT);
    EXPECT_EQ(error.line, 0);
    EXPECT_EQ(presentCells(other), 0);
}

// A file to program that sets no byte is refused; one that does loads as ever.
TEST_F(SRecordLoader, AFileToProgramMustHoldData)
{
    for (const std::string& contents : {std::string(), lines({Header, End}), lines({record("S1", 0x3000, {})})}) {
        writeFile("nothing.s19", contents);
        SRecordError error;
        EXPECT_FALSE(loadProgramRecords("nothing.s19", target_.flashImage, error));
        EXPECT_EQ(error.fault, SRecordFault::NoData);
        EXPECT_EQ(error.line, 0);
    }
    writeFile("data.s19", lines({record("S1", 0x3000, {0x42}), End}));
    SRecordError error;
    EXPECT_TRUE(loadProgramRecords("data.s19", target_.flashImage, error));
    EXPECT_EQ(target_.flashImage.cells[0x3000], 0x8042);
}

TEST_F(SRecordLoader, TellsSRecordFilesByTheirFirstBytes)
{
    const struct {
        std::string contents;
        bool sRecords;
    } files[] = {
        {lines({Header, End}), true}, {lines({record("S1", 0, {1})}, "\n"), true},
        {"\x86\x12\xCF\x0C", false},   {"S", false},
        {"SX030000FC", false},         {"", false},
    };
    for (const auto& file : files) {
        writeFile("file", file.contents);
        EXPECT_EQ(looksLikeSRecordFile("file"), file.sRecords) << file.contents;
    }
    EXPECT_FALSE(looksLikeSRecordFile("missing"));
}
} // namespace
