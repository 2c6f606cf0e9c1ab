// The programming walk and "Program" against a scripted monitor, with files
// made by the tools that write S-records in practice.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "flash/flash_image.h"
#include "flash/programming.h"
#include "link/frames.h"
#include "resources/resource_ids.h"
#include "tests/flash/flash_fixture.h"

namespace {
const char* Done = "E0 00 3E";

struct Range {
    unsigned first;
    unsigned count;
};

uint8_t patternByte(unsigned address) { return static_cast<uint8_t>(address * 7 + 3); }

void fillImage(FlashImage& image, const std::vector<Range>& ranges)
{
    for (const Range& range : ranges) {
        for (unsigned a = range.first; a < range.first + range.count; ++a) storeCell(image, a, patternByte(a));
    }
}

std::string blockName(unsigned address, int count)
{
    char text[32];
    std::snprintf(text, sizeof text, "block %04X %d", address, count);
    return text;
}

class Programming : public FlashFixture {
protected:
    // Reads the next frame off the line as the monitor would, checks a block's
    // bytes against the image, and names it: "select 3E", "block 7FF0 16".
    std::string nextFrame()
    {
        const Bytes head = peer_.receive(4);
        if (head.size() < 4) return "short frame " + hexString(head);
        if (head[0] == 0xA2 && head[1] == 0x00 && head[2] == 0x30) return "select " + hexString({head[3]});
        if (head[0] != 0xA8) return "unknown frame " + hexString(head);
        const unsigned address = head[1] << 8 | head[2];
        const int count = head[3] + 1;
        const Bytes data = peer_.receive(static_cast<size_t>(count));
        for (size_t i = 0; i < data.size(); ++i) {
            EXPECT_EQ(PresentCell | data[i], target_.flashImage.cells[address + i]) << "at " << address + i;
        }
        return blockName(address, static_cast<int>(data.size()));
    }

    // Answers every frame with `Done` until programming ends; the frames sent.
    std::vector<std::string> programToTheEnd()
    {
        std::vector<std::string> frames;
        while (ts_.replyState == ReplyState::Programming && frames.size() < 100) {
            frames.push_back(nextFrame());
            reply(Done);
        }
        return frames;
    }
};

struct Walk {
    const char* what;
    std::vector<Range> present;
    std::vector<std::string> frames;
};

std::vector<std::string> wholeHighPage()
{
    std::vector<std::string> frames = {"select 3F"};
    for (unsigned a = 0xC000; a < 0x10000; a += 0x100) frames.push_back(blockName(a, 256));
    return frames;
}

TEST_F(Programming, TheWalkNeverCrossesAGapAPageOr256Bytes)
{
    const Walk walks[] = {
        {"empty image", {}, {}},
        {"one cell", {{0x1234, 1}}, {"select 3E", "block 1234 1"}},
        {"across 8000", {{0x7FF0, 32}}, {"select 3E", "block 7FF0 16", "select 3C", "block 8000 16"}},
        {"across C000", {{0xBFF0, 32}}, {"select 3C", "block BFF0 16", "select 3F", "block C000 16"}},
        {"a gap of one cell", {{0x2000, 5}, {0x2006, 1}}, {"select 3E", "block 2000 5", "block 2006 1"}},
        {"two pages' worth on one page", {{0xC000, 256}, {0xC200, 256}},
         {"select 3F", "block C000 256", "block C200 256"}},
        {"300 unaligned", {{0xC010, 300}}, {"select 3F", "block C010 256", "block C110 44"}},
        {"first and last cell", {{0x0000, 1}, {0xFFFF, 1}},
         {"select 3E", "block 0000 1", "select 3F", "block FFFF 1"}},
        {"back to an earlier page", {{0x9000, 2}, {0xD000, 2}},
         {"select 3C", "block 9000 2", "select 3F", "block D000 2"}},
        {"all of C000-FFFF", {{0xC000, 0x4000}}, wholeHighPage()},
    };
    for (const Walk& walk : walks) {
        resetFlashImage(target_.flashImage);
        fillImage(target_.flashImage, walk.present);
        std::vector<std::string> frames;
        while (sendNextProgrammingFrame(target_) == 1 && frames.size() < 100) frames.push_back(nextFrame());
        EXPECT_EQ(frames, walk.frames) << walk.what;
        EXPECT_EQ(target_.flashImage.programmingCursor, FlashCellCount) << walk.what;
        EXPECT_EQ(sendNextProgrammingFrame(target_), 0) << walk.what;
        EXPECT_EQ(sent(), "") << walk.what;
    }
}

TEST_F(Programming, PageForCellSelectsOnlyWhenAsked)
{
    const struct {
        int32_t cell;
        uint8_t page;
    } cells[] = {{0x0000, 0x3E}, {0x7FFF, 0x3E}, {0x8000, 0x3C}, {0xBFFF, 0x3C}, {0xC000, 0x3F}, {0xFFFF, 0x3F}};
    for (const auto& entry : cells) {
        target_.flashImage.programmingPage = 0;
        selectedPage(frames_) = 0x3D;
        EXPECT_TRUE(pageForCell(target_, entry.cell, false));
        EXPECT_EQ(target_.flashImage.programmingPage, 0);
        EXPECT_EQ(selectedPage(frames_), 0x3D);
        EXPECT_TRUE(pageForCell(target_, entry.cell, true));
        EXPECT_EQ(target_.flashImage.programmingPage, entry.page);
        EXPECT_EQ(selectedPage(frames_), entry.page);
        EXPECT_FALSE(pageForCell(target_, entry.cell, false));
    }
}

// 300 bytes from BFF0: over the boundary C000 and over 256 bytes.
const char* const ToolFrames[] = {"select 3C", "block BFF0 16", "select 3F", "block C000 256", "block C100 28"};

TEST_F(Programming, ProgramsFilesMadeByObjcopyAndSrecCat)
{
    const struct {
        const char* tool;
        const char* commandLine;
        bool carriageReturns;
    } tools[] = {
        {"objcopy", "m68hc11-objcopy -I binary -O srec --change-addresses 0xBFF0 data.bin ETHERNET.s19", true},
        {"srec_cat", "srec_cat data.bin -binary -offset 0xBFF0 -o ETHERNET.s19 -motorola", false},
    };
    std::string data;
    for (unsigned a = 0xBFF0; a < 0xBFF0 + 300; ++a) data += static_cast<char>(patternByte(a));
    writeFile("data.bin", data);
    for (const auto& tool : tools) {
        ASSERT_EQ(runCommand(tool.commandLine), 0) << tool.commandLine;
        const std::string file = readFile("ETHERNET.s19");
        EXPECT_EQ(file.find("\r\n") != std::string::npos, tool.carriageReturns) << tool.tool;
        EXPECT_NE(file.find('\n'), std::string::npos) << tool.tool;
        platform_.dialogs.clear();

        command(CommandProgram);
        EXPECT_EQ(ts_.replyState, ReplyState::Programming) << tool.tool;
        const std::vector<std::string> frames = programToTheEnd();
        EXPECT_EQ(frames, std::vector<std::string>(std::begin(ToolFrames), std::end(ToolFrames))) << tool.tool;
        EXPECT_EQ(dialogIds(), std::vector<int>{DialogDownloadDone}) << tool.tool;
        EXPECT_EQ(ts_.replyState, ReplyState::Idle) << tool.tool;
        EXPECT_EQ(sent(), "") << tool.tool;
    }
}

TEST_F(Programming, ARejectedOrMissingFileGetsItsNoticeAndSendsNothing)
{
    ASSERT_EQ(runCommand("printf 'ABCDEFGHIJKLMNOPQRSTUVWXYZ' > data.bin && "
                         "m68hc11-objcopy -I binary -O srec --change-addresses 0xC000 data.bin good.s19"),
              0);
    std::string corrupted = readFile("good.s19");
    const size_t thirdLine = corrupted.find('\n', corrupted.find('\n') + 1) + 1;
    corrupted[thirdLine + 10] = corrupted[thirdLine + 10] == '0' ? '1' : '0';
    writeFile("ETHERNET.s19", corrupted);

    for (int commandId : {CommandProgram, CommandDeleteAndProgram}) {
        target_.flashImage.cells[0xC000] = 0x8041;
        ts_.replyState = ReplyState::AwaitMemoryDump;
        platform_.dialogs.clear();
        command(commandId);
        EXPECT_EQ(dialogIds(), std::vector<int>{DialogFileError});
        EXPECT_EQ(lastNoticeText(), "ETHERNET.s19, line 3: the checksum does not match.");
        EXPECT_EQ(sent(), "");
        EXPECT_EQ(ts_.replyState, ReplyState::AwaitMemoryDump);
        EXPECT_EQ(target_.flashImage.cells[0xC000], 0x8041); // the image loaded before is kept
        EXPECT_EQ(target_.programAfterErase, 0);
    }

    std::filesystem::remove("ETHERNET.s19");
    platform_.dialogs.clear();
    command(CommandProgram);
    EXPECT_EQ(lastNoticeText(), "ETHERNET.s19: the file cannot be opened: No such file or directory.");
    EXPECT_EQ(sent(), "");
}

// Nothing to program is a file fault, before anything is erased: an empty
// file (a failed build), records without data, or S1 records of count 3.
TEST_F(Programming, AFileWithoutDataIsRefusedBeforeAnyErase)
{
    for (const char* contents : {"", "S00600004844521B\r\nS9030000FC\r\n", "S1031000EC\r\n"}) {
        writeFile("ETHERNET.s19", contents);
        for (int commandId : {CommandProgram, CommandDeleteAndProgram}) {
            platform_.dialogs.clear();
            command(commandId);
            EXPECT_EQ(dialogIds(), std::vector<int>{DialogFileError}) << contents;
            EXPECT_EQ(lastNoticeText(), "ETHERNET.s19 holds no data: no S1, S2 or S3 record carries a byte.") << contents;
            EXPECT_EQ(sent(), "") << contents;
            EXPECT_EQ(ts_.replyState, ReplyState::Idle) << contents;
            EXPECT_EQ(target_.programAfterErase, 0) << contents;
        }
    }
}

// What a tail-reading state holds from a broken register block (its first
// byte in the error-code range) is dropped when the first byte of the reply
// arrives, which starts the tail: programming and erasing go on.
TEST_F(Programming, ABrokenRegisterBlockHeldBeforeIsDropped)
{
    writeFile("ETHERNET.s19", "S1051000861252\r\n");
    const struct {
        int commandId;
        const char* first;
        const char* next;
    } cases[] = {
        {CommandProgram, "A2 00 30 3E", "A8 10 00 01 86 12"},
        {CommandDeleteProgram, "A2 00 30 3C", "B8"},
        {CommandDeleteAndProgram, "A2 00 30 3C", "B8"},
    };
    for (const auto& c : cases) {
        platform_.dialogs.clear();
        command(CommandReadRegisters);
        reply("E3 80 40 93 00");
        EXPECT_EQ(target_.replyCount, 5);
        sent();
        command(c.commandId);
        EXPECT_EQ(sent(), c.first);
        reply(Done);
        EXPECT_EQ(sent(), c.next) << c.commandId;
        EXPECT_TRUE(platform_.dialogs.empty()) << c.commandId;
        EXPECT_EQ(target_.replyCount, 0);
    }
}

// "Program" given again while programming runs, and "Delete Program and
// program new" again during its erase, with a file that is now rejected: the
// notice comes, and the job under way goes on with the image it had; the
// success notice follows its last block.
TEST_F(Programming, ARejectedReloadLeavesTheJobUnderWayAlone)
{
    const std::string good = "S1051000861252\r\nS1052000AABB75\r\n";
    const std::string bad = "S1051000861200\r\n";
    const std::vector<std::string> walk = {"select 3E", "block 1000 2", "block 2000 2"};

    writeFile("ETHERNET.s19", good);
    command(CommandProgram);
    EXPECT_EQ(nextFrame(), walk[0]);
    reply(Done);
    EXPECT_EQ(nextFrame(), walk[1]);
    writeFile("ETHERNET.s19", bad);
    command(CommandProgram);
    EXPECT_EQ(dialogIds(), std::vector<int>{DialogFileError});
    EXPECT_EQ(ts_.replyState, ReplyState::Programming);
    reply(Done);
    EXPECT_EQ(programToTheEnd(), std::vector<std::string>{walk[2]});
    EXPECT_EQ(dialogIds(), (std::vector<int>{DialogFileError, DialogDownloadDone}));

    platform_.dialogs.clear();
    writeFile("ETHERNET.s19", good);
    command(CommandDeleteAndProgram);
    reply(Done);
    reply(Done);
    EXPECT_EQ(sent(), "A2 00 30 3C B8 A2 00 30 3E");
    writeFile("ETHERNET.s19", bad);
    command(CommandDeleteAndProgram);
    EXPECT_EQ(dialogIds(), std::vector<int>{DialogFileError});
    EXPECT_EQ(ts_.replyState, ReplyState::EraseIssue);
    for (int i = 0; i < 3; ++i) reply(Done);
    EXPECT_EQ(sent(), "B8 A2 00 30 3F B8");
    reply(Done);
    EXPECT_EQ(ts_.replyState, ReplyState::Programming);
    EXPECT_EQ(programToTheEnd(), walk);
    EXPECT_EQ(dialogIds(), (std::vector<int>{DialogFileError, DialogDownloadDone}));
}

TEST_F(Programming, RepliesOtherThanDoneEndOrHoldIt)
{
    writeFile("ETHERNET.s19", "S1051000861252\r\nS1052000AABB75\r\n");
    command(CommandProgram);
    EXPECT_EQ(sent(), "A2 00 30 3E");

    // Another status, an unknown first byte and a tail without its prompt: nothing.
    reply("E0 01 3E 41 E0 00 00");
    EXPECT_EQ(sent(), "");
    EXPECT_EQ(ts_.replyState, ReplyState::Programming);
    reply(Done);
    EXPECT_EQ(sent(), "A8 10 00 01 86 12");

    // An error code ends programming at its first byte; the rest is dropped in Idle.
    reply("E3");
    EXPECT_EQ(dialogIds(), std::vector<int>{DialogDownloadError});
    EXPECT_EQ(ts_.replyState, ReplyState::Idle);
    reply("00 3E");
    EXPECT_EQ(sent(), "");
    EXPECT_EQ(target_.replyCount, 0);

    // A stop report leaves programming without a notice.
    command(CommandProgram);
    EXPECT_EQ(sent(), "A2 00 30 3E");
    reply("E0 08 3E");
    EXPECT_EQ(sent(), "A9");
    EXPECT_EQ(ts_.replyState, ReplyState::AwaitStopRegisters);
    EXPECT_EQ(dialogIds(), std::vector<int>{DialogDownloadError});
}
// The title names the job and how far it is, block by block, and says
// "Harnox" again at the end.
TEST_F(Programming, TheTitleFollowsTheProgramming)
{
    std::string records;
    for (unsigned address = 0xC000; address < 0xC000 + 300; address += 20) {
        unsigned sum = 20 + 3 + (address >> 8) + (address & 0xFF);
        char line[64];
        int n = std::snprintf(line, sizeof line, "S1%02X%04X", 20 + 3, address);
        for (int i = 0; i < 20; ++i) {
            n += std::snprintf(line + n, sizeof line - static_cast<size_t>(n), "%02X", patternByte(address + i));
            sum += patternByte(address + i);
        }
        std::snprintf(line + n, sizeof line - static_cast<size_t>(n), "%02X\r\n", ~sum & 0xFF);
        records += line;
    }
    writeFile("ETHERNET.s19", records);
    command(CommandProgram);
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_TRUE(runMainLoopPass(target_, peer_.devicePath().c_str()));
        nextFrame();
        reply(Done);
    }
    ASSERT_TRUE(runMainLoopPass(target_, peer_.devicePath().c_str()));
    EXPECT_EQ(platform_.titles, (std::vector<std::string>{"Harnox - programming 0 %", "Harnox - programming 85 %",
                                                          "Harnox"}));
    EXPECT_EQ(dialogIds(), std::vector<int>{DialogDownloadDone});
}
} // namespace
