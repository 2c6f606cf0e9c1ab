// "Upload Monitor" against a scripted monitor that answers each read from a
// memory image of 0xF800-0xFFFF.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flash/monitor_upload.h"
#include "link/frames.h"
#include "link/target_state.h"
#include "resources/resource_ids.h"
#include "tests/flash/flash_fixture.h"

namespace {
const char* Done = "E0 00 3E";
constexpr unsigned MemoryStart = 0xF800;
constexpr int UploadFrames = 21;
const std::string OldFile = "the previous good upload\r\n\x1A";

class MonitorUpload : public FlashFixture {
protected:
    MonitorUpload()
    {
        for (unsigned a = MemoryStart; a <= 0xFFFF; ++a) memory_.push_back(static_cast<uint8_t>(a ^ (a >> 8)));
    }

    // Answers the read the program sent last with its bytes of memory_ and
    // then `tail`; returns the request.
    std::string answerRead(const char* tail = Done)
    {
        const std::string frame = sent();
        const Bytes request = hexBytes(frame.c_str());
        if (request.size() != 4 || request[0] != 0xA7) {
            ADD_FAILURE() << "not a read: " << frame;
            return frame;
        }
        const unsigned offset = (request[1] << 8 | request[2]) - MemoryStart;
        Bytes answer(memory_.begin() + offset, memory_.begin() + offset + request[3] + 1);
        const Bytes tailBytes = hexBytes(tail);
        answer.insert(answer.end(), tailBytes.begin(), tailBytes.end());
        reply(answer);
        return frame;
    }

    std::string memoryText() const { return {memory_.begin(), memory_.end()}; }

    Bytes memory_;
};

TEST_F(MonitorUpload, CopiesF800ToFFFFInTwentyOneReads)
{
    writeFile("Monitor.bin", OldFile);
    command(CommandUploadMonitor);
    EXPECT_EQ(ts_.replyState, ReplyState::UploadBlock);
    std::vector<std::string> frames;
    for (int i = 0; i < UploadFrames - 1; ++i) frames.push_back(answerRead());
    EXPECT_EQ(ts_.replyState, ReplyState::UploadTail);
    EXPECT_EQ(readFile("Monitor.bin"), OldFile); // replaced only when complete
    frames.push_back(answerRead());

    EXPECT_EQ(frames.front(), "A7 F8 00 63");
    EXPECT_EQ(frames[1], "A7 F8 64 63");
    EXPECT_EQ(frames[19], "A7 FF 6C 63");
    EXPECT_EQ(frames.back(), "A7 FF D0 2F");
    EXPECT_EQ(sent(), "");
    EXPECT_EQ(readFile("Monitor.bin"), memoryText());
    EXPECT_EQ(directoryNames(), std::vector<std::string>{"Monitor.bin"});
    EXPECT_EQ(ts_.replyState, ReplyState::Idle);
    EXPECT_EQ(frames_.ReadBlockFrame[ReadBlockCountByte], FullReadBlockCount);
    EXPECT_EQ(ts_.dumpCount, 0);
    EXPECT_EQ(ts_.dumpAddress[0], 0xFF);
    EXPECT_EQ(ts_.dumpAddress[1], 0xD0);
    EXPECT_TRUE(platform_.dialogs.empty());
    EXPECT_TRUE(platform_.paintings.empty());
}

TEST_F(MonitorUpload, ABadTailStopsTheUploadAndKeepsTheOldFile)
{
    const struct {
        int read; // the reply whose tail is bad, from 0
        const char* tail;
    } cases[] = {
        {4, "E3 00 3E"},  {4, "E0 01 3E"}, {0, "E0 00 00"},  {12, "E0 02 3E"},
        {19, "E6 00 3E"}, {19, "E0 00 3F"}, {20, "E1 00 3E"}, {20, "3E"},
        // The last tail is checked whole before the file is replaced.
        {20, "E0 03 3E"}, {20, "E0 00 00"},
    };
    for (const auto& entry : cases) {
        writeFile("Monitor.bin", OldFile);
        platform_.dialogs.clear();
        command(CommandUploadMonitor);
        for (int i = 0; i < entry.read; ++i) answerRead();
        answerRead(entry.tail);
        EXPECT_EQ(dialogIds(), std::vector<int>{DialogUploadError}) << entry.read << " " << entry.tail;
        // A stop report still starts the stop sequence.
        const bool stopReport = std::string(entry.tail) == "E0 02 3E";
        EXPECT_EQ(ts_.replyState, stopReport ? ReplyState::AwaitStopRegisters : ReplyState::Idle) << entry.tail;
        EXPECT_EQ(readFile("Monitor.bin"), OldFile) << entry.tail;
        EXPECT_EQ(directoryNames(), std::vector<std::string>{"Monitor.bin"}) << entry.tail;
        EXPECT_EQ(frames_.ReadBlockFrame[ReadBlockCountByte], FullReadBlockCount) << entry.tail;
        sent();
    }
}

TEST_F(MonitorUpload, TheFileIsReplacedOnlyOnceTheLastTailIsIn)
{
    writeFile("Monitor.bin", OldFile);
    command(CommandUploadMonitor);
    for (int i = 0; i < UploadFrames - 1; ++i) answerRead();
    answerRead("E0");
    reply("00");
    EXPECT_EQ(readFile("Monitor.bin"), OldFile);
    EXPECT_EQ(ts_.replyState, ReplyState::UploadTail);
    reply("3E");
    EXPECT_EQ(readFile("Monitor.bin"), memoryText());
    EXPECT_EQ(ts_.replyState, ReplyState::Idle);
    EXPECT_EQ(target_.replyCount, 0);
}

// A read answered by a tail alone, where the block's data are due (an error
// code while the program runs, or a stop report): the upload stops with its
// notice, and a stop report, then or later, still starts the stop sequence.
TEST_F(MonitorUpload, ABareTailWhereDataAreDueStopsTheUpload)
{
    const struct {
        int read;
        const char* tail;
        const char* notice;
    } cases[] = {
        {0, "E2 01 3E", "The board answered the read at F800 with error E2 instead of its data."},
        {7, "E4 00 3E", "The board answered the read at FABC with error E4 instead of its data."},
        {20, "E2 01 3E", "The board answered the read at FFD0 with error E2 instead of its data."},
        {0, "E0 02 3E", "The target stopped (status 02) where the data of the read at F800 were due."},
        {20, "E0 08 3E", "The target stopped (status 08) where the data of the read at FFD0 were due."},
    };
    for (const auto& c : cases) {
        writeFile("Monitor.bin", OldFile);
        platform_.dialogs.clear();
        command(CommandUploadMonitor);
        for (int i = 0; i < c.read; ++i) answerRead();
        sent();
        reply(c.tail);
        EXPECT_EQ(dialogIds(), std::vector<int>{DialogUploadError}) << c.tail;
        EXPECT_EQ(lastNoticeText(), std::string(c.notice) + " The upload stopped; \"Monitor.bin\" was not changed.");
        EXPECT_EQ(readFile("Monitor.bin"), OldFile) << c.tail;
        EXPECT_EQ(directoryNames(), std::vector<std::string>{"Monitor.bin"}) << c.tail;
        EXPECT_EQ(frames_.ReadBlockFrame[ReadBlockCountByte], FullReadBlockCount) << c.tail;
        if (c.tail[1] == '0') {
            EXPECT_EQ(sent(), "A9") << c.tail;
            EXPECT_EQ(ts_.replyState, ReplyState::AwaitStopRegisters) << c.tail;
            continue;
        }
        // The stop report of a later Halt.
        EXPECT_EQ(ts_.replyState, ReplyState::Idle) << c.tail;
        reply("E0 02 3E");
        EXPECT_EQ(sent(), "A9") << c.tail;
        EXPECT_EQ(ts_.replyState, ReplyState::AwaitStopRegisters) << c.tail;
    }
}

// The reading states bound their counts whatever they are armed with, and
// the file replaces the old one only when it holds exactly F800-FFFF.
TEST_F(MonitorUpload, TheStatesTrustNoCountLeftOver)
{
    command(CommandUploadMonitor);
    answerRead();
    ts_.replyState = ReplyState::UploadSkip;
    ts_.dumpCount = 50;
    reply("11");
    EXPECT_EQ(ts_.replyState, ReplyState::UploadBlock);
    EXPECT_EQ(ts_.dumpCount, 1);

    for (int leftOver : {5000, -7}) {
        ts_.replyState = ReplyState::UploadBlock;
        ts_.dumpCount = leftOver;
        reply("22");
        EXPECT_EQ(ts_.dumpCount, 1) << leftOver;
        ts_.replyState = ReplyState::UploadTail;
        ts_.dumpCount = leftOver;
        reply("E0");
        EXPECT_EQ(ts_.dumpCount, 1) << leftOver;
    }

    // An address moved under the upload: the file comes out short, and stays out.
    sent();
    writeFile("Monitor.bin", OldFile);
    command(CommandUploadMonitor);
    for (int i = 0; i < 5; ++i) answerRead();
    ts_.dumpAddress[0] = 0xFF;
    ts_.dumpAddress[1] = 0x6C;
    sent();
    reply(Bytes(100, 0x33));
    EXPECT_EQ(ts_.replyState, ReplyState::UploadTail);
    sent();
    Bytes last = hexBytes(Done);
    last.insert(last.end(), 48, 0x44);
    const Bytes tail = hexBytes(Done);
    last.insert(last.end(), tail.begin(), tail.end());
    reply(last);
    EXPECT_EQ(ts_.replyState, ReplyState::Idle);
    EXPECT_EQ(readFile("Monitor.bin"), OldFile);
    EXPECT_EQ(directoryNames(), std::vector<std::string>{"Monitor.bin"});
}

TEST_F(MonitorUpload, TheNoticeNamesTheReadAndTheFile)
{
    command(CommandUploadMonitor);
    for (int i = 0; i < 4; ++i) answerRead();
    answerRead("E0 00 E3");
    EXPECT_EQ(lastNoticeText(), "The reply to the read at F990 ended with E3 as byte 3 of its tail instead of "
                                "E0 00 3E. The upload stopped; \"Monitor.bin\" was not changed.");
}

TEST_F(MonitorUpload, AnAbandonedUploadLeavesNothingAndTheNextStartsAfresh)
{
    // Abandoned in the middle, and while the last, short block is asked for.
    for (int reads : {5, UploadFrames - 1}) {
        command(CommandUploadMonitor);
        for (int i = 0; i < reads; ++i) answerRead();
        sent(); // the next read, left unanswered
        command(CommandReadRegisters);
        EXPECT_EQ(sent(), "A9");
        EXPECT_EQ(ts_.replyState, ReplyState::AwaitRegisters);
        EXPECT_EQ(directoryNames(), std::vector<std::string>{});
        EXPECT_EQ(frames_.ReadBlockFrame[ReadBlockCountByte], FullReadBlockCount);
    }
    command(CommandUploadMonitor);
    for (int i = 0; i < 3; ++i) answerRead();
    sent();
    command(CommandUploadMonitor); // a new upload drops the one under way
    for (int i = 0; i < UploadFrames; ++i) answerRead();
    EXPECT_EQ(readFile("Monitor.bin"), memoryText());
    EXPECT_EQ(directoryNames(), std::vector<std::string>{"Monitor.bin"});
    EXPECT_TRUE(platform_.dialogs.empty());
}

TEST_F(MonitorUpload, AFileThatCannotBeWrittenLeavesTheOldOne)
{
    // A folder that holds a file, where the upload would go: the upload
    // cannot take its place.
    std::filesystem::create_directory("Upload.bin");
    writeFile("Upload.bin/old", OldFile);
    const char* previousName = target_.uploadFileName;
    target_.uploadFileName = "Upload.bin";
    command(CommandUploadMonitor);
    for (int i = 0; i < UploadFrames; ++i) answerRead();
    target_.uploadFileName = previousName;
    EXPECT_EQ(readFile("Upload.bin/old"), OldFile);
    EXPECT_EQ(directoryNames(), std::vector<std::string>{"Upload.bin"}); // no temporary file left
    EXPECT_EQ(ts_.replyState, ReplyState::Idle);
    EXPECT_EQ(frames_.ReadBlockFrame[ReadBlockCountByte], FullReadBlockCount);
    EXPECT_EQ(dialogIds(), std::vector<int>{DialogUploadError});
}

// The temporary file is made new under a name of its own: a link planted at
// the name it once had, Monitor.bin.part, leads nowhere, and what it points
// at stays as it was. The file gets an ordinary file's access.
TEST_F(MonitorUpload, ALinkAtTheTemporaryNameIsNeverFollowed)
{
    writeFile("victim", OldFile);
    std::filesystem::create_symlink("victim", "Monitor.bin.part");
    command(CommandUploadMonitor);
    for (int i = 0; i < UploadFrames; ++i) answerRead();
    EXPECT_EQ(readFile("Monitor.bin"), memoryText());
    EXPECT_EQ(readFile("victim"), OldFile);
    EXPECT_EQ(std::filesystem::read_symlink("Monitor.bin.part"), "victim");
    EXPECT_EQ(directoryNames(), (std::vector<std::string>{"Monitor.bin", "Monitor.bin.part", "victim"}));
    writeFile("ordinary", "");
    EXPECT_EQ(std::filesystem::status("Monitor.bin").permissions(), std::filesystem::status("ordinary").permissions());
}
} // namespace
