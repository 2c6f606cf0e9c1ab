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
    };
    for (const auto& entry : cases) {
        writeFile("Monitor.bin", OldFile);
        platform_.dialogs.clear();
        command(CommandUploadMonitor);
        for (int i = 0; i < entry.read; ++i) answerRead();
        answerRead(entry.tail);
        EXPECT_EQ(dialogIds(), std::vector<int>{DialogUploadError}) << entry.read << " " << entry.tail;
        EXPECT_EQ(ts_.replyState, ReplyState::Idle) << entry.tail;
        EXPECT_EQ(readFile("Monitor.bin"), OldFile) << entry.tail;
        EXPECT_EQ(directoryNames(), std::vector<std::string>{"Monitor.bin"}) << entry.tail;
        EXPECT_EQ(frames_.ReadBlockFrame[ReadBlockCountByte], FullReadBlockCount) << entry.tail;
        sent();
    }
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
    writeFile("Upload.bin", OldFile);
    // A folder where the temporary file would go: it cannot be opened for writing.
    std::filesystem::create_directory("Upload.bin.part");
    const char* previousName = target_.uploadFileName;
    target_.uploadFileName = "Upload.bin";
    command(CommandUploadMonitor);
    for (int i = 0; i < UploadFrames; ++i) answerRead();
    target_.uploadFileName = previousName;
    EXPECT_EQ(readFile("Upload.bin"), OldFile);
    EXPECT_EQ(ts_.replyState, ReplyState::Idle);
    EXPECT_EQ(frames_.ReadBlockFrame[ReadBlockCountByte], FullReadBlockCount);
    EXPECT_TRUE(platform_.dialogs.empty());
}
} // namespace
