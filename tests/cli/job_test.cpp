// The job runner and the console platform against a scripted monitor on a
// pseudo-terminal: the replies are queued on the line before the job asks
// (the wake-up's once it came: the port's input is flushed at its opening).
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <unistd.h>

#include "cli/comparator_jobs.h"
#include "cli/exit_status.h"
#include "cli/job.h"
#include "cli/target_jobs.h"
#include "link/frames.h"
#include "link/serial_link.h"
#include "platform/platform.h"
#include "resources/resource_ids.h"
#include "tests/support/line_peer.h"

namespace {
const char* Registers = "3F 80 40 93 00 11 00 22 12 34 D0";
// A stopped board's answer to the read of the page register that follows the wake-up.
const char* PageRegisterAnswer = " 3C E0 00 3E";

// A job on a monitor of its own, with the records at their start values.
class ScriptedMonitorJob {
public:
    ScriptedMonitorJob()
    {
        job.options.port = peer.devicePath();
        job.options.timeoutSeconds = 2;
    }
    ~ScriptedMonitorJob() { closeSerialLink(job.target.serialLink); }

    // Starts the job; once its wake-up byte came, queues the monitor's replies
    // and, after any, the page register's.
    int start(const char* replies)
    {
        const std::string queued = replies[0] != '\0' ? std::string(replies) + PageRegisterAnswer : "";
        std::thread monitor([this, queued] {
            wakeUp = peer.receive(1, 5000);
            peer.send(hexBytes(queued.c_str()));
        });
        const int status = startJob(job);
        monitor.join();
        return status;
    }
    std::string sent()
    {
        Bytes all = wakeUp;
        wakeUp.clear();
        const Bytes rest = peer.receiveAll(30);
        all.insert(all.end(), rest.begin(), rest.end());
        return hexString(all);
    }

    LinePeer peer;
    Job job{};
    Bytes wakeUp; // what the monitor took before answering
};

class JobRunner : public ::testing::Test {
protected:
    ScriptedMonitorJob m_;
};

// The registers are read as a stop has them read: the page register and the
// instruction at PC too.
TEST_F(JobRunner, WakesTheMonitorThenReadsTheRegisters)
{
    ASSERT_EQ(m_.start("E0 00 3E"), ExitSuccess);
    EXPECT_EQ(m_.sent(), "0D A1 00 30");
    m_.peer.send(hexBytes((std::string(Registers) + " E0 00 3E 3E E0 00 3E A7 E0 00 3E").c_str()));
    testing::internal::CaptureStdout();
    EXPECT_EQ(registersJob(m_.job), ExitSuccess);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "SP  = 0x3F80\n"
                                                      "PC  = 0x[3E]4093\n"
                                                      "IY  = 0x0011\n"
                                                      "IX  = 0x0022\n"
                                                      " D  = 0x1234\n"
                                                      "CCR = 0xD0   S X h I n z v c\n"
                                                      "NOP  [ A7 ]\n");
    EXPECT_EQ(m_.sent(), "A9 A1 00 30 A1 40 93");
    EXPECT_EQ(m_.job.target.replyCount, 0);
}

// A wake-up after a reset reports it; the stop sequence runs to its last
// tail before the job's own command goes out.
TEST_F(JobRunner, AWaitLastsToTheEndOfTheStopSequence)
{
    const std::string replies = std::string("E0 0C 3E ") + Registers + " E0 00 3E 3E E0 00 3E 86 E0 00 3E 12 E0 00 3E";
    ASSERT_EQ(m_.start(replies.c_str()), ExitSuccess);
    EXPECT_EQ(m_.sent(), "0D A9 A1 00 30 A1 40 93 A1 40 94 A1 00 30");
    EXPECT_EQ(m_.job.stopSequences, 1);
    EXPECT_STREQ(m_.job.target.pcDecoder.instructionText, "LDAA #12 [ 86 12 ]");

    m_.peer.send(hexBytes("48 69 69 E0 00 3E"));
    testing::internal::CaptureStdout();
    EXPECT_EQ(dumpJob(m_.job, {0x2000}, 3), ExitSuccess);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "2000  48 69 69                                         Hii\n");
    EXPECT_EQ(m_.sent(), "A7 20 00 02");
}

TEST_F(JobRunner, SilenceEndsTheWaitWithWhatWasDue)
{
    m_.job.options.timeoutSeconds = 0.2;
    testing::internal::CaptureStderr();
    EXPECT_EQ(m_.start(""), ExitTargetFailed);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "harnox: " + m_.peer.devicePath() +
                  ": no answer for 0.2 s while waiting for the monitor's answer to the wake-up byte (0 bytes came)\n");
}

TEST(JobErrors, ErrorTailsFailTheJob)
{
    struct Case {
        const char* reply;
        int (*run)(Job& job);
        const char* message;
    } cases[] = {
        {"E4 00 3E", [](Job& job) { return writeJob(job, {0x8000}, 0x55); },
         "the board answered the write of 55 at 8000 with error E4"},
        {"00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 E0 00 3E E9 00 3E E0 00 3E E0 00 3E",
         [](Job& job) { return breakpointJob(job, ComparatorChange::Arm, {{0x4100}}); },
         "the board answered the frames of the debug module's registers 0020-002F with error E9"},
        {"E2 01 3E", [](Job& job) { return stepJob(job, 1); }, "the board answered the single step with error E2"},
        {"E0 00 3E", [](Job& job) { return stepJob(job, 1); }, "the single step brought no stop report (status 00)"},
    };
    for (const Case& c : cases) {
        ScriptedMonitorJob m;
        ASSERT_EQ(m.start("E0 00 3E"), ExitSuccess);
        m.peer.send(hexBytes(c.reply));
        testing::internal::CaptureStderr();
        EXPECT_EQ(c.run(m.job), ExitTargetFailed) << c.message;
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
    }
}

TEST_F(JobRunner, TheErrorTailOfADataReplyIsNamedWhenTheLineFallsSilent)
{
    m_.job.options.timeoutSeconds = 0.2;
    ASSERT_EQ(m_.start("E0 00 3E"), ExitSuccess);
    m_.peer.send(hexBytes("E2 01 3E"));
    testing::internal::CaptureStderr();
    EXPECT_EQ(registersJob(m_.job), ExitTargetFailed);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(
                  "the board answered with error E2 (the target is running: halt it first) while the register block "
                  "was due, and sent nothing more"),
              std::string::npos);
}

TEST_F(JobRunner, PartIdAndStepPrintWhatCame)
{
    ASSERT_EQ(m_.start("E0 00 3E"), ExitSuccess);
    m_.peer.send(hexBytes("01 04 E0 00 3E"));
    testing::internal::CaptureStdout();
    EXPECT_EQ(partIdJob(m_.job), ExitSuccess);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "0104\n");

    // The first stop of a job has nothing to compare with; the second marks
    // what the step changed.
    const std::string stop = std::string("E0 04 3E ") + Registers + " E0 00 3E 3E E0 00 3E A7 E0 00 3E";
    const std::string next = "E0 04 3E 3F 80 40 94 00 11 00 22 12 34 D4 E0 00 3E 3E E0 00 3E A7 E0 00 3E";
    m_.peer.send(hexBytes((stop + " " + next).c_str()));
    testing::internal::CaptureStdout();
    EXPECT_EQ(stepJob(m_.job, 2), ExitSuccess);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("PC  = 0x[3E]4093\n"), std::string::npos) << out;
    EXPECT_NE(out.find("CCR = 0xD0   S X h I n z v c\nNOP  [ A7 ]\n\n"), std::string::npos) << out;
    EXPECT_NE(out.find("SP  = 0x3F80\nPC  = 0x[3E]4094 *\n"), std::string::npos) << out;
    EXPECT_NE(out.find("CCR = 0xD4   S X h I n ^ v c *\nNOP  [ A7 ]\n"), std::string::npos) << out;
}

TEST(ConsolePlatform, DialogsAreNeverRun)
{
    ConsolePlatform console;
    installPlatform(&console);
    bool ran = false;
    auto valueDialog = [&ran](DialogHandle, DialogEvent, int) { return ran = true; };
    EXPECT_EQ(console.runDialog(DialogMemory, valueDialog, nullptr), DialogCancel);
    EXPECT_FALSE(ran);
}
} // namespace
