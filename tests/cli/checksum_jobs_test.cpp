// `verify` and `program` with a work area, on the simulated board: by the
// board's checksums, reading back or programming only what differs, and
// leaving the board as they found it but for what they had to program;
// each fallback to reading back says why. The frames on the line show what
// was read, erased and programmed. The image is made by srec_cat: RAM
// 2000-203F, the program pages 4000-F7FF and a run of page 3D.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "tests/cli/board_behind_line.h"
#include "tests/sim/sim_process.h"
#include "tests/support/temp_dir.h"

namespace {
constexpr uint8_t ReadBlockCommand = 0xA7;
constexpr uint8_t WriteByteCommand = 0xA2;
constexpr uint16_t PageRegister = 0x0030;

struct Part {
    uint32_t address; // as srec_cat writes it: 16-bit, or page 3D banked
    int count;
};
constexpr Part parts[] = {{0x2000, 0x40}, {0x4000, 0xB800}, {0x3D9000, 0x100}};

uint8_t partByte(uint32_t address) { return static_cast<uint8_t>(address * 13 + (address >> 8) * 5 + 1); }

// Where the image's byte at a 16-bit address or at 3D:offset lives on the board.
uint8_t& boardByte(Board& board, uint32_t address)
{
    if (address >= 0x10000) return boardPage(board, 0x3D)[address - 0x3D8000];
    if (address < 0x4000) return board.memory.ram[address - RamStart];
    if (address < 0x8000) return boardPage(board, 0x3E)[address - 0x4000];
    if (address < 0xC000) return boardPage(board, 0x3C)[address - 0x8000];
    return boardPage(board, 0x3F)[address - 0xC000];
}

// The image's bytes on the board, as a programmed board holds them.
void holdImageOn(Board& board)
{
    for (const Part& part : parts) {
        for (int i = 0; i < part.count; ++i) boardByte(board, part.address + i) = partByte(part.address + i);
    }
}

// The registers, the page register, the breakpoint and the RAM: what a job
// that only checks may not change.
struct Found {
    uint16_t sp, pc, x, y;
    uint8_t a, b, ccr;
    uint8_t registers[0x31];
    std::vector<uint8_t> ram;

    explicit Found(const Board& board)
        : sp(board.cpu.sp), pc(board.cpu.pc), x(board.cpu.x), y(board.cpu.y), a(board.cpu.a), b(board.cpu.b),
          ccr(board.cpu.ccr), ram(board.memory.ram, board.memory.ram + sizeof board.memory.ram)
    {
        for (uint16_t i = 0; i < sizeof registers; ++i) registers[i] = readMemory(board.memory, i);
    }
    bool operator==(const Found& other) const
    {
        return sp == other.sp && pc == other.pc && x == other.x && y == other.y && a == other.a && b == other.b &&
               ccr == other.ccr && std::equal(registers, registers + sizeof registers, other.registers) &&
               ram == other.ram;
    }
};

class ChecksumJobs : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string command = "cd " + folder_ + " && srec_cat";
        for (const Part& part : parts) {
            const std::string name = std::to_string(part.address) + ".bin";
            std::ofstream data(folder_ + "/" + name, std::ios::binary);
            for (int i = 0; i < part.count; ++i) data.put(static_cast<char>(partByte(part.address + i)));
            command += " " + name + " -binary -offset " + std::to_string(part.address);
        }
        command += " -address-length=3 -o image.s19";
        ASSERT_EQ(std::system(command.c_str()), 0);
        Board& board = line_.board();
        board.cpu.sp = 0x3F00;
        board.cpu.x = 0x1234;
        board.cpu.y = 0x5678;
        board.cpu.a = 0x9A;
        board.cpu.b = 0xBC;
        board.cpu.ccr = 0xC8;
        writeMemory(board.memory, PageRegister, 0x3D);
        writeMemory(board.memory, 0x0026, 0x4A);
        writeMemory(board.memory, 0x0027, 0xBC);
    }

    void holdImage() { holdImageOn(line_.board()); }

    HarnoxRun run(std::vector<std::string> arguments)
    {
        arguments.push_back("--quiet");
        return line_.run(arguments, folder_);
    }

    // The pages the page register was given while the job read the flash:
    // every write of 0030 but the last, which puts the register back.
    std::set<uint8_t> pagesReadBack() const
    {
        std::set<uint8_t> pages;
        std::vector<Bytes> writes;
        for (const Bytes& frame : line_.framesOf(WriteByteCommand)) {
            if (frame.size() == 4 && frame[1] == 0x00 && frame[2] == PageRegister) writes.push_back(frame);
        }
        if (!writes.empty()) writes.pop_back();
        for (const Bytes& frame : writes) pages.insert(frame[3]);
        return pages;
    }

    // The bytes read by ReadBlock frames at addresses of the flash.
    long flashBytesRead() const
    {
        long bytes = 0;
        for (const Bytes& frame : line_.framesOf(ReadBlockCommand)) {
            if ((frame[1] << 8 | frame[2]) >= 0x4000) bytes += frame[3] + 1;
        }
        return bytes;
    }

    TempDir scratch_;
    const std::string folder_ = scratch_.path().string();
    BoardBehindLine line_;
};

TEST_F(ChecksumJobs, VerifyByChecksumReadsNoByteBackAndLeavesTheBoardAsItWas)
{
    holdImage();
    const Found before(line_.board());
    const HarnoxRun verify = run({"verify", "image.s19", "--work-area", "3000"});
    EXPECT_EQ(verify.status, 0) << verify.err;
    EXPECT_EQ(verify.out, "image.s19: 47424 bytes verified\n");
    EXPECT_EQ(verify.err, "");
    EXPECT_EQ(flashBytesRead(), 0);
    EXPECT_TRUE(Found(line_.board()) == before);
}

TEST_F(ChecksumJobs, VerifyFindsOneByteChangedInEachPageReadingBackThatPageAlone)
{
    const struct {
        uint32_t address;
        uint8_t page;
        const char* name;
    } changes[] = {
        {0x4321, 0x3E, "4321"}, {0x9ABC, 0x3C, "9ABC"}, {0xF7FF, 0x3F, "F7FF"}, {0x3D90AB, 0x3D, "3D:90AB"},
    };
    for (const auto& change : changes) {
        holdImage();
        uint8_t& byte = boardByte(line_.board(), change.address);
        byte ^= 0x5A;
        const Found before(line_.board());
        const HarnoxRun verify = run({"verify", "image.s19", "--work-area", "3000"});
        EXPECT_EQ(verify.status, 1) << change.name;
        char expected[128];
        std::snprintf(expected, sizeof expected, "verifying failed: %s reads %02X, image.s19 has %02X\n", change.name,
                      byte, partByte(change.address));
        EXPECT_NE(verify.err.find(expected), std::string::npos) << verify.err;
        EXPECT_EQ(pagesReadBack(), std::set<uint8_t>{change.page}) << change.name;
        EXPECT_LE(flashBytesRead(), 0x4000) << change.name;
        EXPECT_TRUE(Found(line_.board()) == before) << change.name;
    }
}

TEST_F(ChecksumJobs, VerifyFindsARamByteChangedByWrite)
{
    holdImage();
    ASSERT_EQ(run({"write", "2010", "A5"}).status, 0);
    const HarnoxRun verify = run({"verify", "image.s19", "--work-area", "3000"});
    EXPECT_EQ(verify.status, 1);
    char expected[64];
    std::snprintf(expected, sizeof expected, "verifying failed: 2010 reads A5, image.s19 has %02X\n",
                  partByte(0x2010));
    EXPECT_NE(verify.err.find(expected), std::string::npos) << verify.err;
    EXPECT_EQ(flashBytesRead(), 0);
}

TEST_F(ChecksumJobs, ChecksumsTheBoardRefusesFallBackToReadingBackAndSaySo)
{
    holdImage();
    const Found before(line_.board());
    line_.board().monitor.commandErrors[0xB1] = 0xE9;
    const HarnoxRun verify = run({"verify", "image.s19", "--work-area", "3000"});
    EXPECT_EQ(verify.status, 0) << verify.err;
    EXPECT_NE(verify.err.find("the checksums could not be computed on the board: the board answered with error E9; "
                              "reading back instead\n"),
              std::string::npos)
        << verify.err;
    EXPECT_EQ(flashBytesRead(), 0xB800 + 0x100);
    line_.board().monitor.commandErrors[0xB1] = 0;
    EXPECT_TRUE(Found(line_.board()) == before);
}

// Silence from the Run's own tail on: the routine's stop report never comes.
TEST_F(ChecksumJobs, ARoutineCutShortBySilenceFallsBackToReadingBackAndSaysSo)
{
    // The bytes harnox-sim sends up to that tail, counted on a board as it starts.
    BoardBehindLine counted;
    holdImageOn(counted.board());
    resetBoard(counted.board());
    ASSERT_EQ(counted.run({"verify", "image.s19", "--work-area", "3000", "--quiet"}, folder_).status, 0);
    const long beforeRun = counted.sentBeforeFirst(0xB1);
    ASSERT_GT(beforeRun, 0);
    SimProcess board({"--image", folder_ + "/image.s19", "--fault", "silence:" + std::to_string(beforeRun + 3)});
    ASSERT_TRUE(board.started());
    board.closeTerminal();
    const HarnoxRun verify = runHarnox(
        {"verify", "image.s19", "--work-area", "3000", "--timeout", "1", "--quiet", "--port", board.devicePath()},
        folder_);
    EXPECT_EQ(verify.status, 1);
    EXPECT_NE(verify.err.find("the checksums could not be computed on the board: the board did not answer; reading "
                              "back instead\n"),
              std::string::npos)
        << verify.err;
}
} // namespace
