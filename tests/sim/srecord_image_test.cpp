// harnox-sim's --image reader: S2 and S3 records, banked and linear, land
// in their pages; addresses in no page, files that mix the two conventions
// and records cut short are refused with the line, every line read within
// its own characters.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "sim/board/board_memory.h"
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

TEST(SRecordImage, RefusalsNameTheirLine)
{
    const struct {
        std::string contents;
        const char* message; // behind the path
    } files[] = {
        {srecordLine('2', 0x3CC000, {1}), ":1: an address in no flash page"},
        {srecordLine('2', 0x3B8000, {1}), ":1: an address in no flash page"},
        {srecordLine('2', 0x100000, {1}), ":1: an address in no flash page"},
        {srecordLine('3', 0x013C8000, {1}), ":1: an address in no flash page"},
        {srecordLine('2', 0x3CBFFF, {1, 2}), ":1: an address in no flash page"},
        {srecordLine('2', 0x3C8000, {1}) + srecordLine('1', 0xC000, {1}) + srecordLine('2', 0xF0000, {1}),
         ":3: banked and linear addresses mixed"},
        {srecordLine('3', 0xF0000, {1}) + srecordLine('3', 0x3D8000, {1}), ":2: banked and linear addresses mixed"},
        {"S4030000FC\r\n", ":1: only S1, S2 and S3 data records are supported"},
        // A record cut short: the record before would be read again from
        // the buffer's rest.
        {"S1051000861252\nS", ":2: bad record length"},
        {"S1051000861252\r\nS\r\n", ":2: bad record length"},
        {"S", ":1: bad record length"},
        {"S1", ":1: bad record length"},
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
} // namespace
