// Erasing, programming and the upload end to end, against the simulated
// board harnox-sim in place of the scripted monitor; a banked image's bytes
// read back page by page through the page register.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <poll.h>
#include <unistd.h>

#include "flash/flash_commands.h"
#include "flash/program_file.h"
#include "link/serial_link.h"
#include "resources/resource_ids.h"
#include "sim/board/monitor_code.h"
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

    // The board's bytes at `address` with `page` in the page register, read
    // as the window reads them: "Set Memory Bank", then "Display Memory".
    std::string boardBytes(uint8_t page, uint16_t address, size_t count)
    {
        char text[8];
        std::snprintf(text, sizeof text, "%02X", page);
        platform_.answerNextDialog({{{ControlAddressEdit, text}}, DialogOk});
        command(CommandSetMemoryBank);
        runToIdle();
        std::snprintf(text, sizeof text, "%04X", address);
        platform_.answerNextDialog({{{ControlAddressEdit, text}}, DialogOk});
        command(CommandDisplayMemory);
        runToIdle();
        return std::string(ts_.dumpBytes, ts_.dumpBytes + std::min<size_t>(count, ts_.dumpCount));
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

// A new program with its reset vector where the monitor's is, made by
// srec_cat: refused with the file notice before anything is sent, so the
// board keeps the program it holds, where an erase would have taken it and
// the monitor refused the vector.
TEST_F(FlashOnSim, AFileIntoTheMonitorIsRefusedAndTheBoardKeepsItsProgram)
{
    connect({});
    const std::string data = writeProgram();
    command(CommandDeleteAndProgram);
    runToIdle();
    ASSERT_EQ(dialogIds(), std::vector<int>{DialogDownloadDone});
    writeFile("new.bin", "a program at 4000");
    ASSERT_EQ(runCommand("srec_cat new.bin -binary -offset 0x4000 -generate 0xFFFE 0x10000 -constant-b-e 0x4000 2 "
                         "-o ETHERNET.s19"),
              0);
    for (const int commandId : {CommandDeleteAndProgram, CommandProgram}) {
        platform_.dialogs.clear();
        command(commandId);
        runToIdle();
        EXPECT_EQ(dialogIds(), std::vector<int>{DialogFileError}) << commandId;
        EXPECT_EQ(lastNoticeText(), "ETHERNET.s19, line 3: the record at FFFE writes into F800-FFFF, the monitor.");
        EXPECT_EQ(boardBytes(0x3F, 0xC000, 100), data.substr(0, 100)) << commandId;
        EXPECT_EQ(boardBytes(0x3E, 0x4000, 1), "\xFF") << commandId;
    }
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

// 16 bytes for the page of index `p`.
std::string pageBytes(int p)
{
    std::string bytes;
    for (int k = 0; k < 16; ++k) bytes += static_cast<char>(0x40 + 16 * p + k);
    return bytes;
}

// A banked image, the parameter block's page too: each page's bytes land in it.
TEST_F(FlashOnSim, EachPageOfABankedImageLandsInItsPage)
{
    connect({});
    // Each page's bytes at offset 8000 + 0x100 x its index, banked S2 by srec_cat.
    const uint8_t pages[] = {0x3C, 0x3D, 0x3E, 0x3F};
    std::string command = "srec_cat";
    for (int p = 0; p < 4; ++p) {
        const std::string name = "page" + std::to_string(p) + ".bin";
        writeFile(name.c_str(), pageBytes(p));
        char offset[16];
        std::snprintf(offset, sizeof offset, "0x%02X%04X", pages[p], 0x8000 + 0x100 * p);
        command += " " + name + " -binary -offset " + offset;
    }
    ASSERT_EQ(runCommand(command + " -o pages.s19 -motorola -address-length=3"), 0);

    target_.parameterBlock = true;
    ProgramFileError error;
    ASSERT_TRUE(loadProgramFile("pages.s19", target_.flashImage, error, true));
    eraseAndProgramImage(target_);
    runToIdle();
    EXPECT_EQ(dialogIds(), std::vector<int>{DialogDownloadDone});
    for (int p = 0; p < 4; ++p) {
        const auto offset = static_cast<uint16_t>(0x8000 + 0x100 * p);
        EXPECT_EQ(boardBytes(pages[p], offset, 16), pageBytes(p)) << std::hex << int{pages[p]};
        EXPECT_EQ(boardBytes(pages[p], offset + 16, 1), "\xFF") << std::hex << int{pages[p]};
    }
    // 3E:8200 is 4200 and 3F:8300 is C300, whatever the window shows.
    EXPECT_EQ(boardBytes(0x3C, 0x4200, 1), "\x60");
    EXPECT_EQ(boardBytes(0x3C, 0xC300, 1), "\x70");
}
} // namespace
