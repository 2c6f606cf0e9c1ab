// harnox-sim's --image reader: S2 and S3 records, banked and linear, land
// in their pages, an ELF file's segments as objcopy's records of them; addresses in no page, files that mix the two conventions
// and records cut short are refused with the line, every line read within
// its own characters; each fault harnox's own reader knows is told in its
// words.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include "flash/flash_image.h"
#include "flash/srecord_loader.h"
#include "sim/board/board_memory.h"
#include "sim/board/image_file.h"
#include "sim/board/srecord_image.h"
#include "tests/support/srecord_text.h"
#include "tests/support/temp_dir.h"

namespace {
uint8_t flashByte(const BoardMemory& memory, uint8_t page, uint16_t offset)
{
    return memory.flash[page - FirstFlashPage][offset - WindowStart];
}

TEST(SRecordImage, EveryConventionLandsInItsPage)
{
    TempDir folder;
    const std::string dir = folder.path().string();
    std::ofstream(folder.path() / "four.bin", std::ios::binary) << "\x11\x22\x33\x44";
    // 3C:8000 by its 16-bit address, 3D:8123, 3E:BFFC and 3F:8010.
    const struct {
        const char* what;
        unsigned offsets[4]; // of each copy of four.bin
        const char* format;
    } files[] = {
        {"S1 and S2 banked", {0x8000, 0x3D8123, 0x7FFC, 0xC010}, "-motorola"},
        {"S2 banked", {0x3C8000, 0x3D8123, 0x3EBFFC, 0x3F8010}, "-motorola -address-length=3"},
        {"S2 linear", {0xF0000, 0xF4123, 0xFBFFC, 0xFC010}, "-motorola -address-length=3"},
        {"S3 linear", {0xF0000, 0xF4123, 0xFBFFC, 0xFC010}, "-motorola -address-length=4"},
    };
    static BoardMemory memory;
    static Cpu12 cpu;
    for (const auto& file : files) {
        std::string command = "cd '" + dir + "' && srec_cat";
        for (const unsigned offset : file.offsets) command += " four.bin -binary -offset " + std::to_string(offset);
        command += std::string(" -o image.s19 ") + file.format;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        powerOnBoardMemory(memory, cpu);
        writeMemory(memory, PageRegisterAddress, 0x3E);
        char message[512];
        const std::string path = dir + "/image.s19";
        ASSERT_TRUE(programSRecordImage(memory, path.c_str(), message, sizeof message)) << file.what << ": " << message;
        EXPECT_EQ(flashByte(memory, 0x3C, 0x8000), 0x11) << file.what;
        EXPECT_EQ(flashByte(memory, 0x3D, 0x8126), 0x44) << file.what;
        EXPECT_EQ(flashByte(memory, 0x3E, 0xBFFF), 0x44) << file.what;
        EXPECT_EQ(flashByte(memory, 0x3F, 0x8010), 0x11) << file.what;
        EXPECT_EQ(flashByte(memory, 0x3D, 0x8000), ErasedByte) << file.what;
        EXPECT_EQ(memory.registers[PageRegisterAddress], 0x3E) << file.what; // the page register as it was
    }
}

// The demo's ELF file programs the board as the S-records objcopy wrote of
// it; an ELF file of another machine, one cut short and a FIFO are refused
// with the reason.
TEST(SRecordImage, AnElfFileProgramsWhatItsSRecordsDo)
{
    const std::filesystem::path build = std::getenv("HARNOX_BUILD_DIR");
    static BoardMemory fromElf;
    static BoardMemory fromRecords;
    static Cpu12 cpu;
    char message[512];
    powerOnBoardMemory(fromElf, cpu);
    powerOnBoardMemory(fromRecords, cpu);
    ASSERT_TRUE(programImageFile(fromElf, (build / "demo/demo.elf").c_str(), message, sizeof message)) << message;
    ASSERT_TRUE(programImageFile(fromRecords, (build / "demo/ETHERNET.s19").c_str(), message, sizeof message))
        << message;
    EXPECT_EQ(std::memcmp(fromElf.flash, fromRecords.flash, sizeof fromElf.flash), 0);
    EXPECT_EQ(fromElf.registers[PageRegisterAddress], fromRecords.registers[PageRegisterAddress]);

    TempDir folder;
    const std::string cut = (folder.path() / "cut.elf").string();
    std::filesystem::copy_file(build / "demo/demo.elf", cut);
    std::filesystem::resize_file(cut, 60);
    const std::string fifo = (folder.path() / "image.fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        std::string message;
    } refused[] = {
        {"/bin/true", "/bin/true: an ELF file for another machine (e_machine 62), not for the 68HC12."},
        {cut, cut + ": a damaged or cut-short ELF file."},
        {fifo, fifo + ": the file cannot be opened: not a regular file (a FIFO)."},
    };
    for (const auto& file : refused) {
        EXPECT_FALSE(programImageFile(fromElf, file.path.c_str(), message, sizeof message)) << file.path;
        EXPECT_EQ(std::string(message), file.message);
    }
}

TEST(SRecordImage, RefusalsNameTheirLine)
{
    const struct {
        std::string contents;
        const char* message; // behind the path
    } files[] = {
        {srecordLine('2', 0x3CC000, {1}), ", line 1: the address 3CC000 is in no flash page (banked 3C8000-3FBFFF, "
                                          "linear 0F0000-0FFFFF)."},
        {srecordLine('2', 0x3B8000, {1}), ", line 1: the address 3B8000 is in no flash page (banked 3C8000-3FBFFF, "
                                          "linear 0F0000-0FFFFF)."},
        {srecordLine('3', 0x013C8000, {1}), ", line 1: the address 013C8000 is in no flash page (banked "
                                            "3C8000-3FBFFF, linear 0F0000-0FFFFF)."},
        {srecordLine('2', 0x3CBFFF, {1, 2}), ", line 1: the address 3CC000 is in no flash page (banked "
                                             "3C8000-3FBFFF, linear 0F0000-0FFFFF)."},
        {srecordLine('2', 0x3C8000, {1}) + srecordLine('1', 0xC000, {1}) + srecordLine('2', 0xF0000, {1}),
         ", line 3: the record at 0F0000 is linear, but the records before it are banked."},
        {srecordLine('3', 0xF0000, {1}) + srecordLine('3', 0x3D8000, {1}),
         ", line 2: the record at 003D8000 is banked, but the records before it are linear."},
        {srecordLine('1', 0xF800, {1}), ", line 1: the byte at F800 cannot be programmed."},
        // A record cut short: the record before would be read again from
        // the buffer's rest.
        {"S1051000861252\nS", ", line 2: the record's length does not match its count."},
        {"S1051000861252\r\nS\r\n", ", line 2: the record's length does not match its count."},
        {"S", ", line 1: the record's length does not match its count."},
    };
    TempDir folder;
    const std::string path = (folder.path() / "image.s19").string();
    static BoardMemory memory;
    static Cpu12 cpu;
    for (const auto& file : files) {
        std::ofstream(path, std::ios::binary) << file.contents;
        powerOnBoardMemory(memory, cpu);
        char message[512];
        EXPECT_FALSE(programSRecordImage(memory, path.c_str(), message, sizeof message)) << file.contents;
        EXPECT_EQ(std::string(message), path + file.message) << file.contents;
    }
}

// A fault both readers know, in the words of harnox's: a file that is not
// there or is no file, and records harnox refuses as harnox-sim does.
TEST(SRecordImage, TheFaultsOfHarnoxsReaderInItsWords)
{
    TempDir folder;
    std::filesystem::create_directory(folder.path() / "folder.s19");
    const struct {
        const char* name;
        std::string contents; // none: the file is not written
    } files[] = {
        {"missing.s19", ""},
        {"folder.s19", ""},
        {"not-s.s19", "X1051000861252\r\n"},
        {"digit.s19", "S1051000861G52\r\n"},
        {"short.s19", "S1\r\n"},
        {"length.s19", "S1061000861252\r\n"},
        {"checksum.s19", "S1051000861253\r\n"},
        {"s4.s19", "S4030000FC\r\n"},
        {"nopage.s19", srecordLine('2', 0x100000, {1})},
        {"mixed.s19", srecordLine('2', 0x3C8000, {1}) + srecordLine('2', 0xF0000, {1})},
    };
    static BoardMemory memory;
    static Cpu12 cpu;
    static FlashImage image;
    for (const auto& file : files) {
        const std::string path = (folder.path() / file.name).string();
        if (!file.contents.empty()) std::ofstream(path, std::ios::binary) << file.contents;
        SRecordError error{};
        ASSERT_FALSE(loadSRecords(path.c_str(), image, error)) << file.name;
        char harnoxSays[512];
        describeSRecordError(path.c_str(), error, harnoxSays, sizeof harnoxSays);
        powerOnBoardMemory(memory, cpu);
        char simSays[512];
        EXPECT_FALSE(programImageFile(memory, path.c_str(), simSays, sizeof simSays)) << file.name;
        EXPECT_EQ(std::string(simSays), harnoxSays);
    }
}
} // namespace
