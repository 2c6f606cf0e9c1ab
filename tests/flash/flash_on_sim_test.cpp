// Erasing, programming and the upload end to end, against the simulated
// board harnox-sim in place of the scripted monitor.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <poll.h>
#include <unistd.h>

#include "link/serial_link.h"
#include "resources/resource_ids.h"
#include "sim/monitor_code.h"
#include "tests/flash/flash_fixture.h"
#include "tests/sim/sim_process.h"

namespace {

class FlashOnSim : public FlashFixture {
protected:
    // The program's link goes to a board started with `arguments`.
    void connect(const std::vector<std::string>& arguments)
    {
        board_ = std::make_unique<SimProcess>(arguments);
        ASSERT_TRUE(board_->started()) << simBinaryPath();
        board_->closeTerminal();
        closeSerialLink(target_.serialLink);
        // The board lifts the exclusive mode of the terminal's last opener
        // once it sees that opener gone.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        do {
            target_.serialLink = openSerialLinkAt(board_->devicePath().c_str());
        } while (target_.serialLink == InvalidSerialLink && std::chrono::steady_clock::now() < deadline &&
                 ::poll(nullptr, 0, 10) == 0);
        ASSERT_NE(target_.serialLink, InvalidSerialLink) << serialOpenError();
    }

    void TearDown() override
    {
        FlashFixture::TearDown();
        board_.reset();
    }

    // Reads the board's replies until the reply state is Idle, for at most 20 s.
    void runToIdle()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (ts_.replyState != ReplyState::Idle && std::chrono::steady_clock::now() < deadline) pump();
        pump(); // the rest of the last reply
    }

    // Writes an ETHERNET.s19 of 300 bytes at C000 made by objcopy; the bytes.
    std::string writeProgram()
    {
        std::string data;
        for (int i = 0; i < 300; ++i) data += static_cast<char>(i * 13 + 5);
        writeFile("data.bin", data);
        EXPECT_EQ(runCommand("m68hc11-objcopy -I binary -O srec --change-addresses 0xC000 data.bin ETHERNET.s19"), 0);
        return data;
    }

    std::unique_ptr<SimProcess> board_;
};

TEST_F(FlashOnSim, DeleteAndProgramNewThenReadBack)
{
    connect({});
    const std::string data = writeProgram();
    command(CommandDeleteAndProgram);
    runToIdle();
    EXPECT_EQ(dialogIds(), std::vector<int>{DialogDownloadDone});

    platform_.answerNextDialog({{{ControlAddressEdit, "C000"}}, DialogOk});
    command(CommandDisplayMemory);
    runToIdle();
    ASSERT_EQ(ts_.dumpCount, 100);
    EXPECT_EQ(std::string(ts_.dumpBytes, ts_.dumpBytes + 100), data.substr(0, 100));
}

TEST_F(FlashOnSim, BoardErrorsEndTheSequenceWithTheirNotice)
{
    const struct {
        const char* fault;
        int commandId;
        std::vector<int> notices;
    } cases[] = {
        {"error:B8=E5", CommandDeleteAndProgram, {DialogEraseError}},
        {"error:B8", CommandDeleteParameterBlock, {DialogEraseError}},
        {"program:C010", CommandProgram, {DialogDownloadError}},
        {"program:C010", CommandDeleteAndProgram, {DialogDownloadError}},
    };
    writeProgram();
    for (const auto& entry : cases) {
        connect({"--fault", entry.fault});
        platform_.dialogs.clear();
        command(entry.commandId);
        runToIdle();
        EXPECT_EQ(dialogIds(), entry.notices) << entry.fault;
        EXPECT_EQ(target_.programAfterErase, 0);
    }
}

TEST_F(FlashOnSim, UploadMonitorCopiesTheMonitorsMemory)
{
    connect({});
    writeFile("Monitor.bin", "older");
    command(CommandUploadMonitor);
    runToIdle();
    uint8_t monitor[MonitorCodeSize];
    writeMonitorCode(monitor);
    EXPECT_TRUE(readFile("Monitor.bin") == std::string(monitor, monitor + MonitorCodeSize));
    EXPECT_TRUE(platform_.dialogs.empty());
}
} // namespace
