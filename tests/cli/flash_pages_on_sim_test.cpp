// Every flash page both ways on harnox-sim: a board backed up with `read`,
// erased, restored with `program --parameter-block` and checked with
// `verify`; a difference named in page 3D; page 3D refused without the flag;
// a read that fails leaves the old file; a banked dump and every flash job
// leave the page register alone. The fixture's banked S2 records are written
// by srec_cat.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "tests/cli/harnox_run.h"
#include "tests/sim/sim_process.h"
#include "tests/support/temp_dir.h"

namespace {
constexpr int PageBytes = 0x4000;
constexpr int MonitorOffset = 0x3800; // F800 in page 3F

// The bytes the fixture gives each page at its offset from 8000: a run at
// the window's start and one at its end (page 3F's ends below the monitor).
struct ByteRun {
    int offset;
    int count;
};
constexpr ByteRun runs[] = {{0x0000, 0x300}, {0x3700, 0x100}};

uint8_t fixtureByte(int page, int offset) { return static_cast<uint8_t>(offset * 7 + offset / 256 + page); }

std::string fileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class FlashPagesOnSim : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string command = "cd " + folder_ + " && srec_cat";
        for (int page = 0x3C; page <= 0x3F; ++page) {
            for (const ByteRun& part : runs) {
                const std::string name = std::to_string(page) + "-" + std::to_string(part.offset) + ".bin";
                std::ofstream data(folder_ + "/" + name, std::ios::binary);
                for (int i = 0; i < part.count; ++i) data.put(static_cast<char>(fixtureByte(page, part.offset + i)));
                command += " " + name + " -binary -offset " + std::to_string(page * 0x10000 + 0x8000 + part.offset);
            }
        }
        command += " -address-length=3 -o fixture.s19";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    // harnox COMMAND... --port BOARD --quiet, in the test's folder.
    HarnoxRun run(SimProcess& board, std::vector<std::string> command)
    {
        board.closeTerminal();
        command.insert(command.end(), {"--port", board.devicePath(), "--quiet"});
        return runHarnox(command, folder_);
    }

    void programFixture(SimProcess& board)
    {
        const HarnoxRun program = run(board, {"program", "--parameter-block", "fixture.s19"});
        ASSERT_EQ(program.status, 0) << program.err;
    }

    TempDir scratch_;
    const std::string folder_ = scratch_.path().string();
};

TEST_F(FlashPagesOnSim, ABoardBackedUpErasedRestoredAndVerified)
{
    SimProcess board;
    ASSERT_NO_FATAL_FAILURE(programFixture(board));
    const HarnoxRun backup = run(board, {"read", "backup.s19"});
    ASSERT_EQ(backup.status, 0) << backup.err;
    EXPECT_EQ(backup.out, "backup.s19: 63488 bytes from pages 3C 3D 3E 3F\n");
    EXPECT_EQ(run(board, {"verify", "fixture.s19"}).status, 0);

    const HarnoxRun binary = run(board, {"read", "backup.bin", "--format", "binary"});
    ASSERT_EQ(binary.status, 0) << binary.err;
    const std::string bytes = fileText(folder_ + "/backup.bin");
    ASSERT_EQ(bytes.size(), 4u * PageBytes);
    for (int page = 0x3C; page <= 0x3F; ++page) {
        for (const ByteRun& r : runs) {
            for (int offset : {r.offset, r.offset + r.count - 1}) {
                EXPECT_EQ(static_cast<uint8_t>(bytes[(page - 0x3C) * PageBytes + offset]), fixtureByte(page, offset))
                    << std::hex << page << ":" << offset;
            }
        }
    }
    EXPECT_EQ(static_cast<uint8_t>(bytes[3 * PageBytes + MonitorOffset]), 0xFF) << "the monitor's region is left out";
    // Pages named in one list, or one by one.
    const HarnoxRun listed = run(board, {"read", "two.bin", "--format", "binary", "--page", "3E,3c"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(listed.out, "two.bin: 32768 bytes from pages 3C 3E\n");
    EXPECT_EQ(fileText(folder_ + "/two.bin"), bytes.substr(0, PageBytes) + bytes.substr(2 * PageBytes, PageBytes));
    EXPECT_EQ(run(board, {"read", "one-by-one.bin", "--format", "binary", "--page", "3C", "--page", "3E"}).out,
              "one-by-one.bin: 32768 bytes from pages 3C 3E\n");

    ASSERT_EQ(run(board, {"erase", "--all"}).status, 0);
    EXPECT_EQ(run(board, {"verify", "backup.s19"}).status, 1);
    const HarnoxRun restore = run(board, {"program", "--parameter-block", "backup.s19"});
    ASSERT_EQ(restore.status, 0) << restore.err;
    const HarnoxRun verify = run(board, {"verify", "backup.s19"});
    EXPECT_EQ(verify.status, 0) << verify.err;
    ASSERT_EQ(run(board, {"read", "again.s19"}).status, 0);
    EXPECT_EQ(fileText(folder_ + "/again.s19"), fileText(folder_ + "/backup.s19"));
}

TEST_F(FlashPagesOnSim, VerifyNamesTheFirstDifferenceInThePage)
{
    SimProcess board;
    ASSERT_NO_FATAL_FAILURE(programFixture(board));
    const HarnoxRun write = run(board, {"write", "3D:8123", "00"});
    ASSERT_EQ(write.status, 0) << write.err;
    const HarnoxRun verify = run(board, {"verify", "fixture.s19"});
    EXPECT_EQ(verify.status, 1);
    char message[96];
    std::snprintf(message, sizeof message, "3D:8123 reads 00, fixture.s19 has %02X", fixtureByte(0x3D, 0x123));
    EXPECT_NE(verify.err.find(message), std::string::npos) << verify.err;
}

TEST_F(FlashPagesOnSim, PageThreeDRefusedWithoutTheFlagBeforeAnythingIsErased)
{
    SimProcess board;
    ASSERT_NO_FATAL_FAILURE(programFixture(board));
    const HarnoxRun program = run(board, {"program", "fixture.s19"});
    EXPECT_EQ(program.status, 2);
    EXPECT_NE(program.err.find("--parameter-block"), std::string::npos) << program.err;
    EXPECT_EQ(run(board, {"verify", "fixture.s19"}).status, 0) << "the board's flash is as it was";
}

TEST_F(FlashPagesOnSim, AReadThatFailsLeavesTheOldFileAndNoTemporary)
{
    SimProcess board({"--fault", "silence:20000"});
    std::ofstream(folder_ + "/backup.s19") << "the old backup\n";
    const auto filesBefore = std::distance(std::filesystem::directory_iterator(folder_), {});
    const HarnoxRun read = run(board, {"read", "backup.s19", "--timeout", "1"});
    EXPECT_EQ(read.status, 1);
    EXPECT_EQ(fileText(folder_ + "/backup.s19"), "the old backup\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), filesBefore);
}

// The page register keeps what a program put there, whichever page a dump
// or a write reached.
TEST_F(FlashPagesOnSim, BankedDumpAndWriteLeaveThePageRegisterAsFound)
{
    SimProcess board;
    ASSERT_EQ(run(board, {"bank", "3E"}).status, 0);
    const HarnoxRun write = run(board, {"write", "3D:8001", "5A"});
    ASSERT_EQ(write.status, 0) << write.err;
    const HarnoxRun dump = run(board, {"dump", "3D:8000", "2"});
    ASSERT_EQ(dump.status, 0) << dump.err;
    EXPECT_EQ(dump.out.substr(0, 14), "3D:8000  FF 5A");
    EXPECT_EQ(run(board, {"dump", "30", "1"}).out.substr(0, 8), "0030  3E");
}

// Each flash job selects the pages it works on and puts back the page it found.
TEST_F(FlashPagesOnSim, EveryFlashJobLeavesThePageRegisterAsFound)
{
    SimProcess board;
    const std::vector<std::vector<std::string>> jobs = {
        {"program", "--parameter-block", "fixture.s19"},
        {"program", "--parameter-block", "--no-erase", "--no-verify", "fixture.s19"},
        {"verify", "fixture.s19"},
        {"read", "backup.s19", "--page", "3D"},
        {"erase"},
        {"erase", "--parameter-block"},
        {"erase", "--all"},
    };
    for (const std::vector<std::string>& job : jobs) {
        ASSERT_EQ(run(board, {"bank", "3E"}).status, 0);
        const HarnoxRun done = run(board, job);
        EXPECT_EQ(done.status, 0) << job.back() << "\n" << done.err;
        EXPECT_EQ(run(board, {"dump", "30", "1"}).out.substr(0, 8), "0030  3E") << job[0] << " " << job.back();
    }
}
} // namespace
