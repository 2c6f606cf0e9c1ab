// "Program" with the program's ELF file: the image is what objcopy makes of
// it as S-records, files that are no 68HC12 program are refused before
// anything is sent, and the blocks sent are the image's.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "flash/program_file.h"
#include "flash/srecord_loader.h"
#include "resources/resource_ids.h"
#include "tests/flash/flash_fixture.h"
#include "tests/support/cpu12_program.h"

namespace {

namespace fs = std::filesystem;

// Code from 0x4200, so that the first loadable segment starts at 0x4000 with
// the ELF header in it; data kept in RAM but loaded into the flash behind the
// code; RAM without contents; the reset vector.
const char* const SegmentsSource = R"(        .sect   .text
entry:
        ldaa    value
        rts
        .sect   .data
value:
        .byte   0x42, 0x43
        .sect   .bss
scratch:
        .skip   4
        .section .reset_vector, "a"
        .word   entry
)";
const char* const SegmentsScript = R"(MEMORY
{
  ram (rwx)   : ORIGIN = 0x2000, LENGTH = 0x2000
  page3e (rx) : ORIGIN = 0x4000, LENGTH = 0x4000
  vector (r)  : ORIGIN = 0xF7FE, LENGTH = 2
}
SECTIONS
{
  .text 0x4200 : { *(.text) } > page3e
  .data : { *(.data) } > ram AT> page3e
  .bss : { *(.bss) } > ram
  .reset_vector : { *(.reset_vector) } > vector
}
)";

std::string describe(const char* path, const ProgramFileError& error)
{
    char text[512];
    describeProgramFileError(path, error, text, sizeof text);
    return text;
}

int presentCells(const FlashImage& image)
{
    int n = 0;
    for (const uint16_t cell : image.cells) n += isPresent(cell);
    return n;
}

TEST(ProgramFile, AnElfImageIsWhatObjcopyWritesAsSRecords)
{
    const auto fromElf = std::make_unique<FlashImage>();
    const auto fromRecords = std::make_unique<FlashImage>();
    Cpu12Program small;
    Cpu12Program segments({{"segments.s", SegmentsSource}}, SegmentsScript);
    for (const Cpu12Program* program : {&small, &segments}) {
        ASSERT_TRUE(program->built()) << program->log();
        const fs::path records = program->folder() / "program.s19";
        int status = 0;
        runTool("m68hc11-objcopy -O srec " + quoted(program->elf()) + " " + quoted(records), &status);
        ASSERT_EQ(status, 0);
        SRecordError recordError{};
        ASSERT_TRUE(loadSRecords(records.c_str(), *fromRecords, recordError));
        ProgramFileError error;
        fromElf->programmingCursor = 99;
        ASSERT_TRUE(loadProgramFile(program->elf().c_str(), *fromElf, error)) << describe("program.elf", error);
        EXPECT_EQ(fromElf->programmingCursor, 0);
        int differences = 0;
        for (int32_t a = 0; a < FlashCellCount; ++a) differences += fromElf->cells[a] != fromRecords->cells[a];
        EXPECT_EQ(differences, 0) << program->folder();
        EXPECT_GT(presentCells(*fromElf), 0);
    }
    // The ELF header's segment bytes below the code stay out of the image.
    EXPECT_FALSE(isPresent(fromElf->cells[0x4000]));
    EXPECT_EQ(presentCells(*fromElf), 4 + 2 + 2); // the code, the data behind it, the vector
    EXPECT_EQ(fromElf->cells[0x4204], PresentCell | 0x42);
}

TEST(ProgramFile, FilesThatAreNoProgramForThisTargetAreRefusedAndLeaveTheImageEmpty)
{
    Cpu12Program program;
    ASSERT_TRUE(program.built()) << program.log();
    const fs::path folder = program.folder();
    runTool("as -o " + quoted(folder / "host.o") + " /dev/null");
    fs::copy_file(program.elf(), folder / "cut.elf");
    fs::resize_file(folder / "cut.elf", fs::file_size(program.elf()) / 2);
    Cpu12Program far({{"far.s", "        .sect .text\nentry:  rts\n        .section .far, \"ax\"\n"
                                "        .skip 0x20, 0x3d\n"}},
                     "MEMORY { page3e (rx) : ORIGIN = 0x4000, LENGTH = 0x4000\n"
                     "         far (rx) : ORIGIN = 0xFFF0, LENGTH = 0x100 }\n"
                     "SECTIONS { .text : { *(.text) } > page3e\n .far : { *(.far) } > far }\n");
    ASSERT_TRUE(far.built()) << far.log();
    // Only RAM without contents: nothing to program.
    Cpu12Program empty({{"empty.s", "        .sect .bss\nscratch: .skip 4\n"}},
                       "MEMORY { ram (rw) : ORIGIN = 0x2000, LENGTH = 0x2000 }\n"
                       "SECTIONS { .bss : { *(.bss) } > ram }\n");
    ASSERT_TRUE(empty.built()) << empty.log();
    const struct {
        fs::path path;
        const char* said;
    } cases[] = {
        {folder / "host.o", "host.o: an ELF file for another machine (e_machine 62), not for the 68HC12."},
        {folder / "cut.elf", "cut.elf: a damaged or cut-short ELF file."},
        {far.elf(), "program.elf: a section at FFF0 reaches beyond the 16-bit addresses of the target."},
        {empty.elf(), "program.elf: holds no data: no allocated section has contents."},
    };
    const auto image = std::make_unique<FlashImage>();
    for (const auto& c : cases) {
        image->cells[0x4000] = PresentCell | 0x11;
        image->programmingCursor = 77;
        ProgramFileError error;
        EXPECT_FALSE(loadProgramFile(c.path.c_str(), *image, error)) << c.path;
        EXPECT_TRUE(error.elfFile);
        EXPECT_NE(describe(c.path.c_str(), error).find(c.said), std::string::npos) << describe(c.path.c_str(), error);
        EXPECT_EQ(presentCells(*image), 0) << c.path;
        EXPECT_EQ(image->programmingCursor, 77) << c.path;
    }

    // Stripped of its symbols, the program is still the same image.
    const fs::path stripped = folder / "stripped.elf";
    runTool("m68hc11-strip -o " + quoted(stripped) + " " + quoted(program.elf()));
    const auto full = std::make_unique<FlashImage>();
    ProgramFileError error;
    ASSERT_TRUE(loadProgramFile(program.elf().c_str(), *full, error));
    ASSERT_TRUE(loadProgramFile(stripped.c_str(), *image, error)) << describe("stripped.elf", error);
    EXPECT_EQ(std::memcmp(full->cells, image->cells, sizeof full->cells), 0);
}

// A program with a section .extra of two bytes loaded at `origin`, or into
// the flash at `origin` to run at `runsAt`.
Cpu12Program programWithExtra(const std::string& origin, const std::string& runsAt = "")
{
    const std::string section = runsAt.empty() ? " : { *(.extra) } > extra"
                                               : " " + runsAt + " : AT(" + origin + ") { *(.extra) }";
    return Cpu12Program({{"extra.s", "        .sect .text\nentry:  rts\n        .section .extra, \"a\"\n"
                                     "        .byte 0x5A, 0xA5\n"}},
                        "MEMORY { page3e (rx) : ORIGIN = 0x4000, LENGTH = 0x4000\n"
                        "         extra (rw) : ORIGIN = " + origin + ", LENGTH = 2 }\n"
                        "SECTIONS { .text : { *(.text) } > page3e\n .extra" + section + " }\n");
}

// Sections loaded into the register block or the monitor's code are refused,
// and so are the S-records objcopy writes of them, at their line: the load
// address counts. Data in RAM above the registers, the flash up to the
// monitor, and bytes loaded into the flash to run in the registers' place
// are the program's.
TEST(ProgramFile, NoSectionLoadsIntoTheRegisterBlockOrTheMonitor)
{
    const struct {
        const char* what;
        std::string origin;
        std::string runsAt;
        const char* elfText;     // behind "program.elf: "; null: loaded
        const char* recordsText; // behind "program.s19, ": objcopy writes the records by address
    } cases[] = {
        {"the CPU's reset vector", "0xFFFE", "", "a section at FFFE writes into F800-FFFF, the monitor.",
         "line 3: the record at FFFE writes into F800-FFFF, the monitor."},
        {"banked into the monitor", "0x3FB800", "0xB800", "a section at 3FB800 writes into F800-FFFF, the monitor.",
         "line 3: the record at 3FB800 writes into F800-FFFF, the monitor."},
        {"the watchdog's control", "0x003C", "", "a section at 3C writes into 0000-03FF, the register block.",
         "line 2: the record at 003C writes into 0000-03FF, the register block."},
        {"RAM above the registers", "0x0400", "", nullptr, nullptr},
        {"the user's reset vector below the monitor", "0xF7FE", "", nullptr, nullptr},
        {"run in the registers' place, loaded into the flash", "0x5000", "0x0030", nullptr, nullptr},
    };
    const auto image = std::make_unique<FlashImage>();
    for (const auto& c : cases) {
        const Cpu12Program program = programWithExtra(c.origin, c.runsAt);
        ASSERT_TRUE(program.built()) << c.what << "\n" << program.log();
        const fs::path records = program.folder() / "program.s19";
        int status = 0;
        runTool("m68hc11-objcopy -O srec " + quoted(program.elf()) + " " + quoted(records), &status);
        ASSERT_EQ(status, 0) << c.what;
        for (const fs::path& path : {program.elf(), records}) {
            ProgramFileError error;
            const bool loaded = loadProgramFile(path.c_str(), *image, error);
            EXPECT_EQ(loaded, c.elfText == nullptr) << c.what << ": " << describe(path.filename().c_str(), error);
            if (loaded) {
                EXPECT_EQ(presentCells(*image), 3) << c.what; // the rts and the two bytes
                continue;
            }
            EXPECT_EQ(presentCells(*image), 0) << c.what;
            const std::string expected = path == records ? std::string("program.s19, ") + c.recordsText
                                                         : std::string("program.elf: ") + c.elfText;
            EXPECT_EQ(describe(path.filename().c_str(), error), expected) << c.what;
        }
    }
}

// Two sections loaded over each other, which only a link told not to check
// makes: a byte they give two values is refused, in the ELF file and in the
// S-records objcopy writes of it; bytes they agree on are one.
TEST(ProgramFile, SectionsThatGiveOneByteTwoValuesAreRefused)
{
    Cpu12Program program(std::vector<std::pair<std::string, std::string>>{{"overlap.s", "        .sect .text\nentry:  ldaa #1\n        rts\n"
                                        "        .section .patch, \"ax\"\n        ldaa #2\n        rts\n"
                                        "        .section .same, \"ax\"\n        rts\n"}});
    ASSERT_TRUE(program.built()) << program.log();
    const struct {
        const char* what;
        const char* section; // loaded over .text, which holds 86 01 3D at 4000
        const char* at;
        const char* elfText; // behind "overlap.elf: "; null: loaded
        const char* recordsText;
    } cases[] = {
        {"another value", ".patch", "0x4001", "the byte at 4001 is given two values, by two sections.",
         "overlap.s19, line 3: the byte at 4001 is given two values, by this record and one before it."},
        {"the same value", ".same", "0x4002", nullptr, nullptr},
    };
    const auto image = std::make_unique<FlashImage>();
    for (const auto& c : cases) {
        std::ofstream(program.folder() / "overlap.ld")
            << "MEMORY { page3e (rx) : ORIGIN = 0x4000, LENGTH = 0x4000 }\n"
               "SECTIONS { .text : { *(.text) } > page3e\n " << c.section << " 0x6000 : AT(" << c.at << ") { *("
            << c.section << ") }\n /DISCARD/ : { *(.patch) *(.same) } }\n";
        int status = 0;
        runTool("cd " + quoted(program.folder()) +
                    " && m68hc11-ld --no-check-sections -m m68hc12elf -T overlap.ld -o overlap.elf program.o 2>&1"
                    " && m68hc11-objcopy -O srec overlap.elf overlap.s19",
                &status);
        ASSERT_EQ(status, 0) << c.what;
        for (const char* name : {"overlap.elf", "overlap.s19"}) {
            ProgramFileError error;
            const bool loaded = loadProgramFile((program.folder() / name).c_str(), *image, error);
            EXPECT_EQ(loaded, c.elfText == nullptr) << c.what << ": " << describe(name, error);
            if (loaded) {
                EXPECT_EQ(presentCells(*image), 3) << c.what;
                continue;
            }
            const bool elf = std::string(name) == "overlap.elf";
            EXPECT_EQ(describe(name, error), elf ? std::string("overlap.elf: ") + c.elfText : c.recordsText)
                << c.what;
        }
    }
}

class ProgramWithElf : public FlashFixture {};

TEST_F(ProgramWithElf, ProgramSendsTheSectionsOrRefusesTheFileWithItsNotice)
{
    Cpu12Program program;
    ASSERT_TRUE(program.built()) << program.log();
    fs::copy_file(program.elf(), "ETHERNET.s19");
    command(CommandProgram);
    ASSERT_EQ(ts_.replyState, ReplyState::Programming);
    // Select page 3E, then the whole of .text in one block.
    EXPECT_EQ(peer_.receive(4), (Bytes{0xA2, 0x00, 0x30, 0x3E}));
    reply("E0 00 3E");
    const Bytes block = peer_.receive(4 + 0x1B);
    ASSERT_EQ(block.size(), 4u + 0x1B);
    EXPECT_EQ(Bytes(block.begin(), block.begin() + 7), (Bytes{0xA8, 0x40, 0x00, 0x1A, 0xCF, 0x3F, 0x80}));
    reply("E0 00 3E");
    EXPECT_EQ(ts_.replyState, ReplyState::Idle);
    EXPECT_EQ(dialogIds(), std::vector<int>{DialogDownloadDone});

    runTool("as -o ETHERNET.s19 /dev/null");
    for (int commandId : {CommandProgram, CommandDeleteAndProgram}) {
        platform_.dialogs.clear();
        command(commandId);
        EXPECT_EQ(dialogIds(), std::vector<int>{DialogFileError});
        EXPECT_EQ(lastNoticeText(),
                  "ETHERNET.s19: an ELF file for another machine (e_machine 62), not for the 68HC12.");
        EXPECT_EQ(sent(), "");
        EXPECT_EQ(target_.programAfterErase, 0);
    }
}
} // namespace
