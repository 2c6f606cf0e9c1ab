// Verifying and dumping in the monitor's largest blocks on harnox-sim: an
// image of 600 bytes at 40F0, made by objcopy, is read as two blocks of 256
// bytes that cross the 256-byte pages of the address space, and a short one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/cli/harnox_run.h"
#include "tests/sim/sim_process.h"
#include "tests/support/temp_dir.h"

namespace {
constexpr int ImageStart = 0x40F0;
constexpr int ImageBytes = 600;

class BlockReadsOnSim : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < ImageBytes; ++i) data_ += static_cast<char>(i * 13 + i / 256 + 5);
        std::ofstream(folder_ + "/data.bin", std::ios::binary) << data_;
        image_ = folder_ + "/image.s19";
        const std::string objcopy =
            "cd " + folder_ + " && m68hc11-objcopy -I binary -O srec --change-addresses 0x40F0 data.bin image.s19";
        ASSERT_EQ(std::system(objcopy.c_str()), 0);
    }

    // harnox COMMAND... --port BOARD --quiet, in the test's folder.
    HarnoxRun run(SimProcess& board, std::vector<std::string> command)
    {
        board.closeTerminal();
        command.insert(command.end(), {"--port", board.devicePath(), "--quiet"});
        return runHarnox(command, folder_);
    }

    TempDir scratch_;
    const std::string folder_ = scratch_.path().string();
    std::string data_;
    std::string image_;
};

// The bytes of `harnox dump` rows: the 16 fields after each address.
std::string dumpedBytes(const std::string& out)
{
    std::istringstream lines(out);
    std::string bytes;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line.substr(6, 48));
        for (std::string field; fields >> field;) bytes += static_cast<char>(std::stoi(field, nullptr, 16));
    }
    return bytes;
}

TEST_F(BlockReadsOnSim, ProgramVerifiesAndDumpReadsAcrossTheBlocks)
{
    SimProcess board;
    const HarnoxRun program = run(board, {"program", image_});
    ASSERT_EQ(program.status, 0) << program.err;
    EXPECT_EQ(program.out, image_ + ": 600 bytes programmed and verified\n");
    const HarnoxRun dump = run(board, {"dump", "40F0", std::to_string(ImageBytes)});
    ASSERT_EQ(dump.status, 0) << dump.err;
    EXPECT_EQ(dumpedBytes(dump.out), data_);
}

// A byte that reads back wrong is named at its address, in whichever block.
TEST_F(BlockReadsOnSim, ADifferenceIsNamedAtItsAddress)
{
    for (const int offset : {0x123, 0x1FF, 0x200, ImageBytes - 1}) {
        char fault[32];
        std::snprintf(fault, sizeof fault, "corrupt:%04X", ImageStart + offset);
        SimProcess board({"--fault", fault});
        const HarnoxRun program = run(board, {"program", image_});
        EXPECT_EQ(program.status, 1) << fault;
        char message[128];
        const auto wanted = static_cast<uint8_t>(data_[offset]);
        std::snprintf(message, sizeof message, "verifying failed: %04X reads %02X, %s has %02X", ImageStart + offset,
                      wanted ^ 1, image_.c_str(), wanted);
        EXPECT_NE(program.err.find(message), std::string::npos) << program.err;
    }
}
} // namespace
