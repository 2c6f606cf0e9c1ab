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
#include <functional>
#include <set>
#include <string>

#include "tests/cli/board_behind_line.h"
#include "tests/sim/sim_process.h"
#include "tests/support/temp_dir.h"

namespace {
constexpr uint8_t ReadBlockCommand = 0xA7;
constexpr uint8_t WriteByteCommand = 0xA2;
constexpr uint8_t WriteBlockCommand = 0xA8;
constexpr uint8_t ErasePageCommand = 0xB8;
constexpr uint8_t RamPage = 0;
const std::vector<std::string> Program = {"program", "image.s19", "--parameter-block", "--work-area", "3000"};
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

    // Each frame of the last run with the page the page register held when it came.
    void eachFrame(const std::function<void(const Bytes&, uint8_t)>& take) const
    {
        uint8_t selected = 0;
        for (const Bytes& frame : line_.frames()) {
            if (frame.size() == 4 && frame[0] == WriteByteCommand && frame[2] == PageRegister) selected = frame[3];
            take(frame, selected);
        }
    }

    // The pages erased, in order: each ErasePage frame erases the page selected.
    std::vector<uint8_t> pagesErased() const
    {
        std::vector<uint8_t> pages;
        eachFrame([&](const Bytes& frame, uint8_t selected) {
            if (frame.size() == 1 && frame[0] == ErasePageCommand) pages.push_back(selected);
        });
        return pages;
    }

    // Where WriteBlock frames wrote outside the work area: the page, or RamPage.
    std::set<uint8_t> pagesWritten() const
    {
        std::set<uint8_t> pages;
        eachFrame([&](const Bytes& frame, uint8_t selected) {
            if (frame[0] != WriteBlockCommand) return;
            const int address = frame[1] << 8 | frame[2];
            if (address >= 0x3000 && address < 0x3200) return;
            pages.insert(address < 0x4000   ? RamPage
                         : address < 0x8000 ? 0x3E
                         : address < 0xC000 ? selected
                                            : 0x3F);
        });
        return pages;
    }

    // The board holds every byte of the image.
    void expectImageHeld()
    {
        for (const Part& part : parts) {
            for (int i = 0; i < part.count; ++i) {
                ASSERT_EQ(boardByte(line_.board(), part.address + i), partByte(part.address + i))
                    << std::hex << part.address + i;
            }
        }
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

// `write` at PP:AAAA programs a flash byte, clearing its bits.
TEST_F(ChecksumJobs, VerifyFindsOneByteChangedByWriteInEachPageReadingBackThatPageAlone)
{
    const struct {
        uint32_t address;
        const char* written;
        uint8_t page;
        const char* name;
    } changes[] = {
        {0x4321, "3E:8321", 0x3E, "4321"},
        {0x9ABC, "3C:9ABC", 0x3C, "9ABC"},
        {0xF7FF, "3F:B7FF", 0x3F, "F7FF"},
        {0x3D90AB, "3D:90AB", 0x3D, "3D:90AB"},
    };
    for (const auto& change : changes) {
        holdImage();
        ASSERT_NE(partByte(change.address), 0x00) << change.name;
        ASSERT_EQ(run({"write", change.written, "00"}).status, 0) << change.name;
        ASSERT_EQ(boardByte(line_.board(), change.address), 0x00) << change.name;
        const Found before(line_.board());
        const HarnoxRun verify = run({"verify", "image.s19", "--work-area", "3000"});
        EXPECT_EQ(verify.status, 1) << change.name;
        char expected[128];
        std::snprintf(expected, sizeof expected, "verifying failed: %s reads 00, image.s19 has %02X\n", change.name,
                      partByte(change.address));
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

// Into erased flash each page is programmed without an erase, and verified
// by its checksum.
TEST_F(ChecksumJobs, ProgramIntoErasedFlashErasesNothing)
{
    Found expected(line_.board());
    for (int i = 0; i < 0x40; ++i) expected.ram[i] = partByte(0x2000 + i);
    const HarnoxRun program = run(Program);
    ASSERT_EQ(program.status, 0) << program.err;
    EXPECT_EQ(program.out, "image.s19: 47424 bytes programmed and verified\n");
    EXPECT_EQ(pagesErased(), std::vector<uint8_t>{});
    EXPECT_EQ(pagesWritten(), (std::set<uint8_t>{RamPage, 0x3C, 0x3D, 0x3E, 0x3F}));
    EXPECT_EQ(flashBytesRead(), 0);
    expectImageHeld();
    EXPECT_TRUE(Found(line_.board()) == expected);
}

TEST_F(ChecksumJobs, ProgramOfAnUnchangedImageErasesAndProgramsNothing)
{
    holdImage();
    const Found before(line_.board());
    const HarnoxRun program = run(Program);
    ASSERT_EQ(program.status, 0) << program.err;
    EXPECT_EQ(program.out, "image.s19: 47424 bytes unchanged\n");
    EXPECT_EQ(pagesErased(), std::vector<uint8_t>{});
    EXPECT_EQ(pagesWritten(), std::set<uint8_t>{});
    EXPECT_TRUE(Found(line_.board()) == before);
    // Not quiet, each page says so.
    const HarnoxRun told = line_.run(Program, folder_);
    EXPECT_EQ(told.err, "page 3C unchanged\npage 3E unchanged\npage 3F unchanged\npage 3D unchanged\n");
}

TEST_F(ChecksumJobs, ProgramErasesAndProgramsOnlyThePageThatChanged)
{
    holdImage();
    boardByte(line_.board(), 0x9ABC) ^= 0x01;
    const HarnoxRun program = run(Program);
    ASSERT_EQ(program.status, 0) << program.err;
    EXPECT_EQ(program.out, "image.s19: 16384 bytes programmed and verified, 31040 unchanged\n");
    EXPECT_EQ(pagesErased(), std::vector<uint8_t>{0x3C});
    EXPECT_EQ(pagesWritten(), std::set<uint8_t>{0x3C});
    expectImageHeld();
}

TEST_F(ChecksumJobs, ProgramOverAnotherProgramErasesEveryPageItHolds)
{
    for (const uint8_t page : {0x3C, 0x3E, 0x3F}) {
        uint8_t* bytes = boardPage(line_.board(), page);
        for (int i = 0; i < 0x3800; ++i) bytes[i] = static_cast<uint8_t>(i * 3 + page);
    }
    const HarnoxRun program = run(Program);
    ASSERT_EQ(program.status, 0) << program.err;
    EXPECT_EQ(program.out, "image.s19: 47424 bytes programmed and verified\n");
    EXPECT_EQ(pagesErased(), (std::vector<uint8_t>{0x3C, 0x3E, 0x3F}));
    expectImageHeld();
}

TEST_F(ChecksumJobs, ForceErasesAndProgramsEveryPage)
{
    holdImage();
    std::vector<std::string> forced = Program;
    forced.push_back("--force");
    const HarnoxRun program = run(forced);
    ASSERT_EQ(program.status, 0) << program.err;
    EXPECT_EQ(program.out, "image.s19: 47424 bytes programmed and verified\n");
    EXPECT_EQ(pagesErased(), (std::vector<uint8_t>{0x3C, 0x3E, 0x3F, 0x3D}));
    EXPECT_EQ(pagesWritten(), (std::set<uint8_t>{RamPage, 0x3C, 0x3D, 0x3E, 0x3F}));
    expectImageHeld();
}

// A byte the file does not set turns up in page 3D after its checksum found it
// erased: the checksum after programming catches it.
TEST_F(ChecksumJobs, APageThatOnlyLookedErasedIsErasedAndProgrammed)
{
    bool changed = false;
    line_.afterFrame = [&changed](Board& board, const Bytes& frame) {
        if (changed || frame.size() != 4 || frame[0] != WriteByteCommand || frame[2] != PageRegister) return;
        boardPage(board, 0x3D)[0] = 0x00;
        changed = true;
    };
    const HarnoxRun program = run(Program);
    ASSERT_EQ(program.status, 0) << program.err;
    EXPECT_NE(program.err.find("page 3D looked erased but is not; erasing and programming it\n"), std::string::npos)
        << program.err;
    EXPECT_EQ(pagesErased(), std::vector<uint8_t>{0x3D});
    EXPECT_EQ(boardPage(line_.board(), 0x3D)[0], 0xFF);
    expectImageHeld();
}

TEST_F(ChecksumJobs, AWorkAreaThatCannotServeIsRefusedBeforeAnythingIsSent)
{
    const struct {
        const char* area;
        const char* message;
    } cases[] = {
        {"F800", "the work area F800-F9FF cannot be used: it overlaps the monitor's F800-FFFF"},
        {"F000:0x1000", "the work area F000-FFFF cannot be used: it overlaps the monitor's F800-FFFF"},
        {"0300:1024", "the work area 0300-06FF cannot be used: it overlaps the register block 0000-03FF"},
        {"1000", "the work area 1000-11FF cannot be used: it is not all RAM; the board's RAM is 2000-3FFF"},
        {"3F00", "the work area 3F00-40FF cannot be used: it is not all RAM; the board's RAM is 2000-3FFF"},
        {"2000", "the work area 2000-21FF cannot be used: it holds bytes of the image, the first at 2000"},
        {"3000:16", "the work area 3000-300F cannot be used: it is smaller than the checksum routine and one range"},
        {"zz", "--work-area \"zz\" is not ADDR[:SIZE]"},
        {"3000:0", "--work-area \"3000:0\" is not ADDR[:SIZE]"},
    };
    for (const auto& entry : cases) {
        for (const char* command : {"program", "verify"}) {
            std::vector<std::string> arguments = {command, "image.s19", "--work-area", entry.area};
            if (arguments[0] == "program") arguments.push_back("--parameter-block");
            const HarnoxRun refused = run(arguments);
            EXPECT_EQ(refused.status, 2) << command << " " << entry.area;
            EXPECT_NE(refused.err.find(std::string("harnox ") + command + ": " + entry.message), std::string::npos)
                << refused.err;
            EXPECT_TRUE(line_.frames().empty()) << command << " " << entry.area;
        }
    }
}

// harnox-sim's free RAM serves unless another work area is given; where the
// image holds bytes of it, the job reads back instead, saying why.
TEST_F(ChecksumJobs, TheSimulatedBoardHasADefaultWorkArea)
{
    const std::string demo = demoImagePath();
    const HarnoxRun program = runHarnox({"program", "--simulate", demo});
    EXPECT_EQ(program.status, 0) << program.err;
    EXPECT_NE(program.err.find("page 3C unchanged\n"), std::string::npos) << program.err;
    EXPECT_EQ(program.err.find("erasing page"), std::string::npos) << program.err;

    std::ofstream(folder_ + "/data.bin", std::ios::binary) << std::string(16, '\x5A');
    ASSERT_EQ(std::system(("cd " + folder_ + " && srec_cat data.bin -binary -offset 0x3100 -o ram.s19").c_str()), 0);
    const HarnoxRun verify = runHarnox({"verify", "--simulate", "--quiet", "ram.s19"}, folder_);
    EXPECT_EQ(verify.status, 1);
    EXPECT_NE(verify.err.find("harnox verify: the work area 3000-31FF cannot be used: it holds bytes of the image, "
                              "the first at 3100; reading every byte back instead\n"),
              std::string::npos)
        << verify.err;
}
} // namespace
