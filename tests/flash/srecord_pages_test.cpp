// Files with the flash pages' own addresses: S2 and S3 records, banked and
// linear, made by srec_cat and objcopy; the refusals with line and address;
// one cell for a byte's two names; page 3D programmed only when asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "flash/flash_commands.h"
#include "flash/flash_image.h"
#include "flash/program_file.h"
#include "flash/srecord_loader.h"
#include "link/frames.h"
#include "resources/resource_ids.h"
#include "tests/flash/flash_fixture.h"
#include "tests/support/cpu12_program.h"
#include "tests/support/srecord_text.h"

namespace {
const char* Done = "E0 00 3E";

std::string s1(uint32_t a, const std::vector<uint8_t>& d) { return srecordLine('1', a, d); }
std::string s2(uint32_t a, const std::vector<uint8_t>& d) { return srecordLine('2', a, d); }
std::string s3(uint32_t a, const std::vector<uint8_t>& d) { return srecordLine('3', a, d); }

// Four runs of 16 bytes: 3E:8000, 3C:BFF0, 3F:8000 and 3D:8100.
struct Piece {
    const char* file;
    uint32_t sixteenBit; // 0 for page 3D, which has none
    uint32_t banked;
    uint32_t linear;
    int32_t cell;
};
constexpr Piece pieces[] = {
    {"a.bin", 0x4000, 0x3E8000, 0xF8000, 0x4000},
    {"b.bin", 0xBFF0, 0x3CBFF0, 0xF3FF0, 0xBFF0},
    {"c.bin", 0xC000, 0x3F8000, 0xFC000, 0xC000},
    {"d.bin", 0, 0x3D8100, 0xF4100, 0x10100},
};

uint8_t pieceByte(int piece, int k) { return static_cast<uint8_t>(0x11 * piece + 3 * k + 1); }

// srec_cat's inputs: each piece at its address by `place`.
std::string srecCatInputs(uint32_t (*place)(const Piece&))
{
    std::string inputs;
    for (const Piece& piece : pieces) {
        char text[80];
        std::snprintf(text, sizeof text, " %s -binary -offset 0x%X", piece.file, static_cast<unsigned>(place(piece)));
        inputs += text;
    }
    return inputs;
}

// A file refused at its second line, or loaded.
struct SecondLineCase {
    const char* what;
    std::string contents;
    SRecordFault fault; // None: loaded
    uint32_t address;   // as the record on line 2 names it
    long present;       // the cells a loaded file sets
    const char* text;   // the message behind "x.s19, line 2: "; null: not checked
};

void expectSecondLineCases(const std::vector<SecondLineCase>& cases, FlashImage& image)
{
    for (const SecondLineCase& c : cases) {
        writeFile("x.s19", c.contents);
        SRecordError error;
        EXPECT_EQ(loadSRecords("x.s19", image, error), c.fault == SRecordFault::None) << c.what;
        EXPECT_EQ(error.fault, c.fault) << c.what;
        EXPECT_EQ(presentCellsBelow(image, ImageCellCount), c.present) << c.what;
        if (c.fault == SRecordFault::None) continue;
        EXPECT_EQ(error.line, 2) << c.what;
        EXPECT_EQ(error.address, c.address) << c.what;
        if (c.text == nullptr) continue;
        char text[300];
        describeSRecordError("x.s19", error, text, sizeof text);
        EXPECT_EQ(std::string(text), std::string("x.s19, line 2: ") + c.text) << c.what;
    }
}

class SRecordPages : public FlashFixture {
protected:
    void SetUp() override
    {
        FlashFixture::SetUp();
        for (int p = 0; p < 4; ++p) {
            std::string bytes;
            for (int k = 0; k < 16; ++k) bytes += static_cast<char>(pieceByte(p, k));
            writeFile(pieces[p].file, bytes);
        }
    }

    // Programs the target's image as "Program" would, answering every frame
    // with Done; each frame's head: "A2 00 30 3D", "A8 81 00 0F".
    std::vector<std::string> programHeads()
    {
        target_.flashImage.programmingCursor = 0;
        target_.flashImage.programmingPage = 0;
        programImage(target_);
        std::vector<std::string> heads;
        while (ts_.replyState == ReplyState::Programming && heads.size() < 50) {
            heads.push_back(sent().substr(0, 11));
            reply(Done);
        }
        return heads;
    }
};

TEST_F(SRecordPages, TheSameBytesGiveTheSameImageInEveryConvention)
{
    auto expected = std::make_unique<FlashImage>();
    resetFlashImage(*expected);
    for (int p = 0; p < 4; ++p) {
        for (int k = 0; k < 16; ++k) storeCell(*expected, pieces[p].cell + k, pieceByte(p, k));
    }
    const std::string banked = srecCatInputs([](const Piece& p) { return p.banked; });
    const std::string linear = srecCatInputs([](const Piece& p) { return p.linear; });
    // The program pages by 16-bit address, page 3D banked.
    const std::string mixed = srecCatInputs([](const Piece& p) { return p.sixteenBit != 0 ? p.sixteenBit : p.banked; });
    const char* const makers[] = {"S1 and S2 banked", "S2 banked", "S2 linear", "S3 banked", "S3 linear",
                                  "S2 of 16-bit addresses and S8"};
    const std::string commands[] = {
        "srec_cat" + mixed + " -o x.s19 -motorola",
        "srec_cat" + banked + " -o x.s19 -motorola -address-length=3",
        "srec_cat" + linear + " -o x.s19 -motorola -address-length=3",
        "srec_cat" + banked + " -o x.s19 -motorola -address-length=4",
        "srec_cat" + linear + " -o x.s19 -motorola -address-length=4",
        "srec_cat" + mixed + " -execution-start-address=0x4000 -o x.s19 -motorola -address-length=3",
    };
    auto image = std::make_unique<FlashImage>();
    for (size_t i = 0; i < std::size(commands); ++i) {
        ASSERT_EQ(runCommand(commands[i]), 0) << commands[i];
        SRecordError error;
        ASSERT_TRUE(loadSRecords("x.s19", *image, error)) << makers[i] << ": line " << error.line;
        int differences = 0;
        for (int32_t cell = 0; cell < ImageCellCount; ++cell) differences += image->cells[cell] != expected->cells[cell];
        EXPECT_EQ(differences, 0) << makers[i];
    }
    // objcopy's S2 for a banked address, and its S3 for a linear one.
    const std::string objcopy[] = {"m68hc11-objcopy -I binary -O srec --change-addresses 0x3D8100 d.bin x.s19",
                                   "m68hc11-objcopy -I binary -O srec --srec-forceS3 --change-addresses 0xF4100 d.bin x.s19"};
    for (const std::string& command : objcopy) {
        ASSERT_EQ(runCommand(command), 0) << command;
        SRecordError error;
        ASSERT_TRUE(loadSRecords("x.s19", *image, error)) << command;
        EXPECT_EQ(presentCellsBelow(*image, ImageCellCount), 16) << command;
        const CellRange page = pageCells(ParameterBlockPage);
        const int32_t first = nextPresentCell(*image, page.first, page.end);
        EXPECT_EQ(pageOffsetOfCell(first).offset, 0x8100) << command;
        EXPECT_EQ(image->cells[first + 15], PresentCell | pieceByte(3, 15)) << command;
    }
}

TEST_F(SRecordPages, ABytesTwoNamesAreOneCell)
{
    const struct {
        const char* what;
        std::string contents;
        int32_t cell;
        uint16_t value; // 0: refused as TwoValues at line 2
        uint32_t address;
    } cases[] = {
        {"C000 and 3F:8000 alike", s1(0xC000, {0x5A}) + s2(0x3F8000, {0x5A}), 0xC000, PresentCell | 0x5A, 0},
        {"3E:8000 and 4000 alike, linear", s2(0xF8000, {0x07}) + s1(0x4000, {0x07}), 0x4000, PresentCell | 0x07, 0},
        {"the same name twice alike", s2(0x3C8000, {2}) + s2(0x3C8000, {2}), 0x8000, PresentCell | 2, 0},
        {"C000 then 3F:8000 other", s1(0xC000, {0x5A}) + s2(0x3F8000, {0x5B}), 0, 0, 0x3F8000},
        {"3C:8001 then 8001 other", s2(0x3C8000, {1, 2}) + s1(0x8000, {1, 3}), 0, 0, 0x8001},
        {"linear then 16-bit other", s3(0xFC010, {9}) + s3(0xC010, {8}), 0, 0, 0xC010},
    };
    for (const auto& c : cases) {
        writeFile("x.s19", c.contents);
        SRecordError error;
        const bool loaded = loadSRecords("x.s19", target_.flashImage, error);
        EXPECT_EQ(loaded, c.value != 0) << c.what;
        if (loaded) {
            EXPECT_EQ(target_.flashImage.cells[c.cell], c.value) << c.what;
            EXPECT_EQ(presentCellsBelow(target_.flashImage, ImageCellCount), 1) << c.what;
        } else {
            EXPECT_EQ(error.fault, SRecordFault::TwoValues) << c.what;
            EXPECT_EQ(error.line, 2) << c.what;
            EXPECT_EQ(error.address, c.address) << c.what;
        }
    }
}

TEST_F(SRecordPages, RefusedWithTheLineAndTheAddress)
{
    const std::vector<uint8_t> nine{1, 2, 3, 4, 5, 6, 7, 8, 9};
    const struct {
        const char* what;
        std::string contents;
        SRecordFault fault;
        int64_t line;
        uint32_t address;
        const char* text; // behind "x.s19, line N: "
    } cases[] = {
        {"linear after banked", s1(0x4000, {1}) + s2(0x3C8000, {1}) + s2(0xF0000, {1}), SRecordFault::MixedConventions,
         3, 0xF0000, "the record at 0F0000 is linear, but the records before it are banked."},
        {"banked after linear", s3(0xF0000, {1}) + s1(0xC000, {1}) + s3(0x3F8000, {1}),
         SRecordFault::MixedConventions, 3, 0x3F8000,
         "the record at 003F8000 is banked, but the records before it are linear."},
        {"beyond the window", s2(0x3CC000, {1}), SRecordFault::OutsidePages, 1, 0x3CC000,
         "the address 3CC000 is in no flash page (banked 3C8000-3FBFFF, linear 0F0000-0FFFFF)."},
        {"below the window", s2(0x3D7FFF, {1}), SRecordFault::OutsidePages, 1, 0x3D7FFF, nullptr},
        {"no such page", s2(0x3B8000, {1}), SRecordFault::OutsidePages, 1, 0x3B8000, nullptr},
        {"just past 16 bits", s2(0x010000, {1}), SRecordFault::OutsidePages, 1, 0x10000, nullptr},
        {"past the linear pages", s2(0x100000, {1}), SRecordFault::OutsidePages, 1, 0x100000, nullptr},
        {"a page byte above 24 bits", s3(0x013C8000, {1}), SRecordFault::OutsidePages, 1, 0x013C8000, nullptr},
        {"past the page's end", s2(0x3CBFF8, nine), SRecordFault::RunsPastEnd, 1, 0x3CBFF8,
         "the record at 3CBFF8 runs past 3CBFFF."},
        {"past the linear end", s2(0xFFFF8, nine), SRecordFault::RunsPastEnd, 1, 0xFFFF8,
         "the record at 0FFFF8 runs past 0FFFFF."},
        {"16-bit, past FFFF", s2(0xFFF8, nine), SRecordFault::RunsPastEnd, 1, 0xFFF8,
         "the record at 00FFF8 runs past 00FFFF."},
        {"no room for its address", "S2030000FC\r\n", SRecordFault::CountTooSmall, 1, 0, "the count is below 4."},
        {"a byte given twice", s1(0xC000, {0x5A}) + s2(0x3F8000, {0x5B}), SRecordFault::TwoValues, 2, 0x3F8000,
         "3F8000 and C000 are the same byte, given two values."},
        {"and the other way", s2(0x3E8000, {1}) + s1(0x4000, {2}), SRecordFault::TwoValues, 2, 0x4000,
         "4000 and 3E:8000 are the same byte, given two values."},
    };
    for (const auto& c : cases) {
        writeFile("x.s19", c.contents);
        target_.flashImage.programmingCursor = 0x1234;
        SRecordError error;
        EXPECT_FALSE(loadSRecords("x.s19", target_.flashImage, error)) << c.what;
        EXPECT_EQ(error.fault, c.fault) << c.what;
        EXPECT_EQ(error.line, c.line) << c.what;
        EXPECT_EQ(error.address, c.address) << c.what;
        EXPECT_EQ(presentCellsBelow(target_.flashImage, ImageCellCount), 0) << c.what;
        EXPECT_EQ(target_.flashImage.programmingCursor, 0x1234) << c.what;
        if (c.text == nullptr) continue;
        char text[300];
        describeSRecordError("x.s19", error, text, sizeof text);
        EXPECT_EQ(std::string(text), "x.s19, line " + std::to_string(c.line) + ": " + c.text) << c.what;
    }
}

// The register block and the monitor's own code are no file's to set, under
// whatever name a record gives their bytes; the RAM above the registers and
// the flash below the monitor are. A good record comes first, so that a
// refusal is at line 2 and leaves nothing of it.
TEST_F(SRecordPages, NoFileSetsTheRegisterBlockOrTheMonitor)
{
    const std::vector<uint8_t> sixteen(16, 0x5A);
    const auto second = [](const std::string& record) { return s1(0x4000, {1}) + record; };
    expectSecondLineCases(
        {
            {"the reset vector", second(s1(0xFFFE, {0x40, 0x93})), SRecordFault::MonitorCode, 0xFFFE, 0,
             "the record at FFFE writes into F800-FFFF, the monitor."},
            {"a record that runs into the monitor", second(s1(0xF7F8, sixteen)), SRecordFault::MonitorCode, 0xF7F8,
             0, "the record at F7F8 writes into F800-FFFF, the monitor."},
            {"the monitor banked", second(s2(0x3FB800, {1})), SRecordFault::MonitorCode, 0x3FB800, 0,
             "the record at 3FB800 writes into F800-FFFF, the monitor."},
            {"the monitor linear", second(s3(0xFFFFF, {1})), SRecordFault::MonitorCode, 0xFFFFF, 0,
             "the record at 000FFFFF writes into F800-FFFF, the monitor."},
            {"the monitor by an S2's 16-bit address", second(s2(0xF800, {1})), SRecordFault::MonitorCode, 0xF800, 0,
             nullptr},
            {"the watchdog's control", second(s1(0x003C, {0x00})), SRecordFault::RegisterBlock, 0x003C, 0,
             "the record at 003C writes into 0000-03FF, the register block."},
            {"the first register", second(s1(0x0000, {1})), SRecordFault::RegisterBlock, 0x0000, 0, nullptr},
            {"the last register, S3", second(s3(0x03FF, {1})), SRecordFault::RegisterBlock, 0x03FF, 0,
             "the record at 000003FF writes into 0000-03FF, the register block."},
            {"RAM above the registers", second(s1(0x0400, sixteen)), SRecordFault::None, 0, 17, nullptr},
            {"the flash up to the monitor, banked", second(s2(0x3FB7F0, sixteen)), SRecordFault::None, 0, 17,
             nullptr},
            {"the flash up to the monitor, linear", second(s3(0xFF7F0, sixteen)), SRecordFault::None, 0, 17,
             nullptr},
        },
        target_.flashImage);
}

// One byte given two values is refused under one name as under its two: no
// record silently replaces the byte of another. The same value twice is one
// byte.
TEST_F(SRecordPages, OneByteGivenTwoValuesIsRefusedUnderAnyName)
{
    expectSecondLineCases(
        {
            {"S1 twice", s1(0x4000, {1}) + s1(0x4000, {2}), SRecordFault::GivenTwice, 0x4000, 0,
             "the byte at 4000 is given two values, by this record and one before it."},
            {"S1, then S2 of its 16-bit address", s1(0x4000, {1}) + s2(0x4000, {2}), SRecordFault::GivenTwice,
             0x4000, 0, "the byte at 004000 is given two values, by this record and one before it."},
            {"S3 of a 16-bit address, then S1", s3(0xC000, {1}) + s1(0xC000, {2}), SRecordFault::GivenTwice, 0xC000,
             0, nullptr},
            {"S2 banked twice", s2(0x3C8000, {1}) + s2(0x3C8000, {2}), SRecordFault::GivenTwice, 0x3C8000, 0,
             "the byte at 3C8000 is given two values, by this record and one before it."},
            {"S2 banked, then S3 banked", s2(0x3E9000, {1}) + s3(0x3E9000, {2}), SRecordFault::GivenTwice,
             0x3E9000, 0, nullptr},
            {"S3 linear twice", s3(0xFC000, {1}) + s3(0xFC000, {2}), SRecordFault::GivenTwice, 0xFC000, 0, nullptr},
            {"page 3D twice", s2(0x3D8000, {1}) + s2(0x3D8000, {2}), SRecordFault::GivenTwice, 0x3D8000, 0,
             nullptr},
            {"the third byte of an overlap", s1(0x4000, {1, 2, 3}) + s1(0x4001, {2, 9}), SRecordFault::GivenTwice,
             0x4002, 0, nullptr},
            {"an overlap alike", s1(0x4000, {1, 2, 3}) + s1(0x4001, {2, 3, 4}), SRecordFault::None, 0, 4, nullptr},
            {"page 3D twice alike", s2(0x3D8000, {1}) + s2(0x3D8000, {1}), SRecordFault::None, 0, 1, nullptr},
            {"under its two names", s1(0xC000, {1}) + s2(0x3F8000, {2}), SRecordFault::TwoValues, 0x3F8000, 0,
             "3F8000 and C000 are the same byte, given two values."},
        },
        target_.flashImage);
}

// S7, S8 and S9 end a file's data; a data record after one is refused, so
// that two files joined never program only the first. Records without data
// may follow.
TEST_F(SRecordPages, ADataRecordAfterTheEndRecordIsRefused)
{
    // Two files joined, as srec_cat writes each with a start address: S0,
    // data, S5, and the end record of its address length.
    const struct {
        char end;
        int addressLength;
        const char* address;
    } kinds[] = {{'9', 2, "C000"}, {'8', 3, "00C000"}, {'7', 4, "0000C000"}};
    for (const auto& kind : kinds) {
        const std::string format = " -motorola -address-length=" + std::to_string(kind.addressLength);
        ASSERT_EQ(runCommand("srec_cat a.bin -binary -offset 0x4000 -execution-start-address=0x4000 -o first.s19" +
                             format),
                  0);
        ASSERT_EQ(runCommand("srec_cat c.bin -binary -offset 0xC000 -execution-start-address=0xC000 -o second.s19" +
                             format),
                  0);
        const std::string first = readFile("first.s19");
        const auto endLine = static_cast<int64_t>(std::count(first.begin(), first.end(), '\n'));
        ASSERT_EQ(first.substr(first.rfind('S', first.size() - 2), 2), std::string("S") + kind.end);
        writeFile("joined.s19", first + readFile("second.s19"));
        SRecordError error;
        EXPECT_FALSE(loadSRecords("joined.s19", target_.flashImage, error)) << kind.end;
        EXPECT_EQ(error.fault, SRecordFault::DataAfterEnd) << kind.end;
        EXPECT_EQ(error.line, endLine + 2) << kind.end; // behind the second file's S0
        EXPECT_EQ(error.address, 0xC000u) << kind.end;
        EXPECT_EQ(presentCellsBelow(target_.flashImage, ImageCellCount), 0) << kind.end;
        char text[300];
        describeSRecordError("joined.s19", error, text, sizeof text);
        EXPECT_EQ(std::string(text), "joined.s19, line " + std::to_string(endLine + 2) + ": the record at " +
                                         kind.address + " comes after the end record of line " +
                                         std::to_string(endLine) + ".");
        ASSERT_TRUE(loadSRecords("second.s19", target_.flashImage, error)) << kind.end;
    }

    // What follows each end record: every data record is refused, and
    // nothing but a record at all.
    const std::string ends[] = {"S9030000FC\r\n", "S804000000FB\r\n", "S70500000000FA\r\n"};
    const struct {
        const char* what;
        std::string record;
        SRecordFault fault;
    } followers[] = {
        {"S1", s1(0xC000, {1}), SRecordFault::DataAfterEnd},
        {"S2 banked", s2(0x3C8000, {1}), SRecordFault::DataAfterEnd},
        {"S3 linear", s3(0xF0000, {1}), SRecordFault::DataAfterEnd},
        {"S1 without data", s1(0xC000, {}), SRecordFault::DataAfterEnd},
        {"S0", "S00600004844521B\r\n", SRecordFault::None},
        {"S5", "S5030001FB\r\n", SRecordFault::None},
        {"a second S9", "S9030000FC\r\n", SRecordFault::None},
        {"a line of text", "end of file\r\n", SRecordFault::NotARecord},
    };
    for (const std::string& end : ends) {
        for (const auto& follower : followers) {
            writeFile("x.s19", s1(0x4000, {1}) + end + "\r\n" + follower.record);
            SRecordError error;
            const bool loaded = loadSRecords("x.s19", target_.flashImage, error);
            EXPECT_EQ(loaded, follower.fault == SRecordFault::None) << end << follower.what;
            EXPECT_EQ(error.fault, follower.fault) << end << follower.what;
            EXPECT_EQ(presentCellsBelow(target_.flashImage, ImageCellCount), loaded ? 1 : 0) << end << follower.what;
            if (loaded) continue;
            EXPECT_EQ(error.line, 4) << end << follower.what; // a blank line between them
            if (follower.fault == SRecordFault::DataAfterEnd) {
                EXPECT_EQ(error.endLine, 2) << end << follower.what;
            }
        }
    }
}

// Code in page 3E by its 16-bit address, a routine in page 3C and the
// parameters in page 3D, both loaded at banked addresses.
const char* const BankedSource = R"(        .sect   .text
entry:  rts
        .section .bank3c, "ax"
far:    rts
        .section .params, "a"
        .byte   0x5A, 0xA5
)";
const char* const BankedScript = R"(MEMORY
{
  page3e (rx) : ORIGIN = 0x4000, LENGTH = 0x4000
  window (rx) : ORIGIN = 0x8000, LENGTH = 0x4000
  bank3c (rx) : ORIGIN = 0x3C8000, LENGTH = 0x4000
  bank3d (r)  : ORIGIN = 0x3D8000, LENGTH = 0x4000
}
SECTIONS
{
  .text : { *(.text) } > page3e
  .bank3c 0x8000 : { *(.bank3c) } > window AT> bank3c
  .params 0x8000 : { *(.params) } > window AT> bank3d
}
)";

TEST_F(SRecordPages, AnElfFilesBankedSectionsAreWhatObjcopyWritesOfThem)
{
    Cpu12Program program({{"banked.s", BankedSource}}, BankedScript);
    ASSERT_TRUE(program.built()) << program.log();
    const std::filesystem::path records = program.folder() / "program.s19";
    ASSERT_EQ(runCommand("m68hc11-objcopy -O srec " + quoted(program.elf()) + " " + quoted(records)), 0);
    auto fromRecords = std::make_unique<FlashImage>();
    SRecordError recordError;
    ASSERT_TRUE(loadSRecords(records.c_str(), *fromRecords, recordError)) << "line " << recordError.line;
    ProgramFileError error;
    ASSERT_TRUE(loadProgramFile(program.elf().c_str(), target_.flashImage, error, true));
    int differences = 0;
    for (int32_t cell = 0; cell < ImageCellCount; ++cell) {
        differences += target_.flashImage.cells[cell] != fromRecords->cells[cell];
    }
    EXPECT_EQ(differences, 0);
    EXPECT_EQ(target_.flashImage.cells[0x8000], PresentCell | 0x3D); // rts, loaded at 3C:8000
    EXPECT_EQ(target_.flashImage.cells[cellOfPageOffset(ParameterBlockPage, 0x8001)], PresentCell | 0xA5);

    EXPECT_FALSE(loadProgramFile(program.elf().c_str(), target_.flashImage, error));
    char text[300];
    describeProgramFileError("program.elf", error, text, sizeof text);
    EXPECT_STREQ(text, "program.elf: a section at 3D8000 writes into page 3D, the parameter block.");
}

TEST_F(SRecordPages, TheWindowProgramsBankedAndLinearFilesPageByPage)
{
    for (const std::string& contents : {s2(0x3C8000, {1, 2}) + s2(0x3E9000, {3}) + s2(0x3FB7FF, {4}),
                                       s3(0xF0000, {1, 2}) + s3(0xF9000, {3}) + s3(0xFF7FF, {4})}) {
        writeFile("ETHERNET.s19", contents);
        command(CommandProgram);
        std::vector<std::string> heads;
        while (ts_.replyState == ReplyState::Programming && heads.size() < 20) {
            heads.push_back(sent().substr(0, 11));
            reply(Done);
        }
        EXPECT_EQ(heads, (std::vector<std::string>{"A2 00 30 3E", "A8 50 00 00", "A2 00 30 3C", "A8 80 00 01",
                                                   "A2 00 30 3F", "A8 F7 FF 00"}))
            << contents;
        EXPECT_EQ(dialogIds().back(), DialogDownloadDone);
    }
}

TEST_F(SRecordPages, S7AndS8EndTheFile)
{
    for (const char* end : {"S70500000000FA\r\n", "S804000000FB\r\n"}) {
        writeFile("x.s19", s2(0x3C8000, {0x42}) + end + "S00600004844521B\r\n");
        SRecordError error;
        ASSERT_TRUE(loadSRecords("x.s19", target_.flashImage, error)) << end;
        EXPECT_EQ(target_.flashImage.cells[0x8000], PresentCell | 0x42) << end;
    }
}

TEST_F(SRecordPages, ThePageOfTheParameterBlockIsProgrammedOnlyWhenAskedFor)
{
    writeFile("params.s19", s1(0xC000, {0x01, 0x02}) + s2(0x3D8000, {0x5A, 0x5B}));
    ProgramFileError error;
    EXPECT_FALSE(loadProgramFile("params.s19", target_.flashImage, error));
    EXPECT_EQ(error.records.fault, SRecordFault::ParameterBlock);
    EXPECT_EQ(error.records.line, 2);
    char text[300];
    describeProgramFileError("params.s19", error, text, sizeof text);
    EXPECT_STREQ(text, "params.s19, line 2: the record at 3D8000 writes into page 3D, the parameter block.");

    // The window's "Program" refuses it with its file notice, sending nothing.
    std::rename("params.s19", "ETHERNET.s19");
    command(CommandProgram);
    EXPECT_EQ(lastNoticeText(), "ETHERNET.s19, line 2: the record at 3D8000 writes into page 3D, the parameter block.");
    EXPECT_EQ(sent(), "");

    // Asked for, page 3D is erased after the program pages and programmed last.
    target_.parameterBlock = true;
    ASSERT_TRUE(loadProgramFile("ETHERNET.s19", target_.flashImage, error, true));
    EXPECT_EQ(programHeads(), (std::vector<std::string>{"A2 00 30 3F", "A8 C0 00 01", "A2 00 30 3D", "A8 80 00 01"}));
    ASSERT_TRUE(loadProgramFile("ETHERNET.s19", target_.flashImage, error, true));
    eraseAndProgramImage(target_);
    std::vector<std::string> heads;
    while (ts_.replyState != ReplyState::Idle && heads.size() < 20) {
        heads.push_back(sent().substr(0, 11));
        reply(Done);
    }
    EXPECT_EQ(heads, (std::vector<std::string>{"A2 00 30 3C", "B8", "A2 00 30 3E", "B8", "A2 00 30 3F", "B8",
                                               "A2 00 30 3D", "B8", "A2 00 30 3F", "A8 C0 00 01", "A2 00 30 3D",
                                               "A8 80 00 01"}));

    // Not asked for, the walk never reaches page 3D.
    target_.parameterBlock = false;
    EXPECT_EQ(programHeads(), (std::vector<std::string>{"A2 00 30 3F", "A8 C0 00 01"}));
}
} // namespace
