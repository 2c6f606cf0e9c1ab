#include "cli/job.h"

#include <cstdarg>
#include <cstdio>
#include <memory>

#include "cli/board_error.h"
#include "cli/exit_status.h"
#include "link/frames.h"
#include "link/reply_parser.h"
#include "link/serial_link.h"
#include "link/timed_steps.h"
#include "platform/event_wait.h"
#include "platform/interruption.h"

namespace {
// What a reply may take beyond the time-out: the line time of the longest
// one (a block read of 256 bytes and its tail) at 115,200 baud and 10 bits a
// byte, twice over for a slow adapter.
constexpr double LongestReplySeconds = 2.0 * (LargestReadBlock + 3) * 10 / 115200;
constexpr uint8_t StatusRunning = 0x01;
// One wait sleeps at most this long, however long the time-out.
constexpr int LongestWaitMilliseconds = 60000;

bool isTailStart(uint8_t code) { return code == ReplyTail::NoError || isErrorCode(code); }

bool isTail(const uint8_t* bytes) { return isTailStart(bytes[0]) && bytes[2] == ReplyTail::Prompt; }

bool lastBytesAreTail(const Job& job) { return isTail(job.lastBytes); }

// With a tail in lastBytes: the answer that brings the line in step, a byte
// and a tail right behind another tail, or the board's refusal, an error tail.
bool inStep(const Job& job)
{
    if (job.replyBytes >= 3 && isErrorCode(job.lastBytes[0])) return true;
    return job.replyBytes >= 4 && isTail(job.precedingBytes);
}

bool settled(const Job& job, int minimumBytes)
{
    if (job.target.targetState.replyState != ReplyState::Idle || job.target.replyCount != 0 ||
        !lastBytesAreTail(job)) {
        return false;
    }
    if (job.awaitingStep) return inStep(job);
    return job.replyBytes >= minimumBytes;
}

// A wait for a flash sequence ends with its outcome; any wait ends with an
// outcome that is not done.
void receiveOutcome(Job& job, const Outcome& outcome)
{
    if (outcome.transaction == Transaction::StopSequence) ++job.stopSequences;
    if (outcome.kind != OutcomeKind::Done || (job.awaitingOutcome && !bringsData(outcome.transaction))) {
        job.outcomeArrived = true;
        job.outcome = outcome;
    }
}

// The last bytes run on from the wait before: the rest of a tail whose
// first byte ended that wait still completes it.
void beginWait(Job& job)
{
    job.replyBytes = 0;
    job.firstBytes[0] = job.firstBytes[1] = 0;
    job.stopSequencesBefore = job.stopSequences;
    job.firstErrorCode = 0;
    job.outcomeArrived = false;
}

void record(Job& job, uint8_t byte)
{
    if (job.replyBytes < 2) job.firstBytes[job.replyBytes] = byte;
    for (int i = 0; i < 3; ++i) job.precedingBytes[i] = job.precedingBytes[i + 1];
    job.precedingBytes[3] = job.lastBytes[0];
    job.lastBytes[0] = job.lastBytes[1];
    job.lastBytes[1] = job.lastBytes[2];
    job.lastBytes[2] = byte;
    ++job.replyBytes;
    if (job.firstErrorCode == 0 && job.replyBytes >= 3 && lastBytesAreTail(job) && isErrorCode(job.lastBytes[0])) {
        job.firstErrorCode = job.lastBytes[0];
    }
}
// What the parser was in the middle of, for the time-out message.
void describeTransaction(Job& job, char* text, int size)
{
    const TargetState& ts = job.target.targetState;
    Frames& frames = job.target.frames;
    switch (ts.replyState) {
    case ReplyState::Programming:
        std::snprintf(text, static_cast<size_t>(size), " (the reply to the block at %02X%02X)",
                      frames.WriteBlockFrame[1], frames.WriteBlockFrame[2]);
        break;
    case ReplyState::EraseIssue:
    case ReplyState::EraseAdvance:
    case ReplyState::EraseParameterIssue:
    case ReplyState::EraseParameterDone:
        std::snprintf(text, static_cast<size_t>(size), " (erasing page %02X)", selectedPage(frames));
        break;
    case ReplyState::UploadBlock:
    case ReplyState::UploadSkip:
    case ReplyState::UploadTail:
        std::snprintf(text, static_cast<size_t>(size), " (the block at %02X%02X)", ts.dumpAddress[0],
                      ts.dumpAddress[1]);
        break;
    default:
        text[0] = '\0';
        break;
    }
}

void reportSilence(Job& job, const char* awaited)
{
    char transaction[64];
    describeTransaction(job, transaction, sizeof transaction);
    if (job.replyBytes >= 3 && lastBytesAreTail(job) && isErrorCode(job.lastBytes[0])) {
        failOnTarget(job, "the board answered with %s while %s was due%s, and sent nothing more",
                     boardErrorText(job.lastBytes[0]).c_str(), awaited, transaction);
        return;
    }
    failOnTarget(job, "no answer for %g s while waiting for %s%s (%d bytes came)", job.options.timeoutSeconds,
                 awaited, transaction, job.replyBytes);
}

// Bytes that keep coming but never complete the reply: the board babbles.
void reportEndlessReply(Job& job, const char* awaited, double limit)
{
    char transaction[64];
    describeTransaction(job, transaction, sizeof transaction);
    failOnTarget(job, "no complete reply within %.2f s while waiting for %s%s (%d bytes came)", limit, awaited,
                 transaction, job.replyBytes);
}

void reportLineGone(const Job& job, const char* reason)
{
    std::fprintf(stderr, "harnox: the serial line went away (%s: %s)\n", job.device.c_str(), reason);
}

// Sleeps in one wait over the link and the interruption until a byte, the
// next due step or the time-out. Ends at the time-out of silence, and also
// when the reply to the last frame sent (or the wait's own reply) has not
// completed within the time-out and its line time, however many bytes came
// meanwhile. An interruption ends it at the next byte, before that byte or
// a due step can send anything, unless the wait goes on past it.
WaitEnd await(Job& job, int minimumBytes, const char* awaited)
{
    const double replyLimit = job.options.timeoutSeconds + LongestReplySeconds;
    double lastByteSeconds = steadySeconds();
    double replyStartSeconds = lastByteSeconds;
    uint32_t framesSent = job.target.framesSent;
    const auto interrupted = [&job] { return !job.pastInterruption && interruptionSignal() != 0; };
    // Past an interruption its handle, ready for good, is left out.
    const WaitHandle handles[] = {serialWaitHandle(job.target.serialLink), interruptionWaitHandle()};
    const int handleCount = job.pastInterruption ? 1 : 2;
    for (;;) {
        if (interrupted()) return WaitEnd::Failed;
        runDueSteps(job.target);
        for (;;) {
            if (interrupted()) return WaitEnd::Failed;
            const int byte = takeReplyByte(job.target);
            if (byte < 0) break;
            record(job, static_cast<uint8_t>(byte));
            lastByteSeconds = steadySeconds();
            if (job.target.framesSent != framesSent) {
                framesSent = job.target.framesSent;
                replyStartSeconds = lastByteSeconds;
            }
            if (job.outcomeArrived) return WaitEnd::Outcome;
            if (settled(job, minimumBytes)) return WaitEnd::Complete;
            if (lastByteSeconds - replyStartSeconds >= replyLimit) {
                reportEndlessReply(job, awaited, replyLimit);
                return WaitEnd::Failed;
            }
        }
        // A command can end its sequence at once, before anything came back.
        if (job.outcomeArrived) return WaitEnd::Outcome;
        if (const char* reason = serialLineGone(job.target.serialLink)) {
            reportLineGone(job, reason);
            return WaitEnd::Failed;
        }
        const double now = steadySeconds();
        const double silenceLeft = job.options.timeoutSeconds - (now - lastByteSeconds);
        const double replyLeft = replyLimit - (now - replyStartSeconds);
        if (silenceLeft <= 0) {
            reportSilence(job, awaited);
            return WaitEnd::Failed;
        }
        if (replyLeft <= 0) {
            reportEndlessReply(job, awaited, replyLimit);
            return WaitEnd::Failed;
        }
        // Rounded up, so that the wait ends past the limit, not just before it.
        const double left = (silenceLeft < replyLeft ? silenceLeft : replyLeft) * 1000 + 1;
        const int limit = left < LongestWaitMilliseconds ? static_cast<int>(left) : LongestWaitMilliseconds;
        waitForHandles(handles, handleCount, millisecondsToNextStep(job.target, limit));
    }
}

void sendWakeUpByte(FlashTarget& target) { sendFrame(target, WakeUpByte); }

void readPageRegister(FlashTarget& target) { sendFrame(target, ReadPageFrame); }

// The first tail after the wake-up may be the late reply of an earlier job
// (an erase the board was still finishing when that job was interrupted),
// which reads just as the wake-up's own answer does. A stopped board is then
// asked for its page register: the byte and tail of that answer come right
// behind the wake-up's tail, and what came before them is dropped. A running
// program refuses the read with an error tail, which serves as well.
int bringLineInStep(Job& job)
{
    if (runCommand(job, sendWakeUpByte, 3, "the monitor's answer to the wake-up byte") != WaitEnd::Complete) {
        return ExitTargetFailed;
    }
    job.wakeUpStatus = job.lastBytes[1];
    if (job.wakeUpStatus == StatusRunning) return ExitSuccess;
    job.awaitingStep = true;
    const WaitEnd end = runCommand(job, readPageRegister, 4, "the monitor's answer to the read of the page register");
    job.awaitingStep = false;
    return end == WaitEnd::Complete ? ExitSuccess : ExitTargetFailed;
}
} // namespace

void failOnTarget(const Job& job, const char* format, ...)
{
    std::fprintf(stderr, "harnox: %s: ", job.device.c_str());
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::fputc('\n', stderr);
}

int startJob(Job& job)
{
    catchInterruptions();
    installPlatform(&job.platform);
    job.target.outcomeReceiver = [&job](const Outcome& outcome) { receiveOutcome(job, outcome); };
    if (job.options.simulate) {
        std::string error;
        if (!startSimulator(job.simulator, nullptr, error)) {
            std::fprintf(stderr, "harnox: cannot start the simulated board: %s\n", error.c_str());
            return ExitUsage;
        }
        job.device = job.simulator.devicePath;
    } else {
        job.device = job.options.port.empty() ? serialDevicePath('1') : job.options.port;
    }
    job.target.serialLink = openSerialLinkAt(job.device.c_str());
    if (job.target.serialLink == InvalidSerialLink) {
        std::fprintf(stderr, "harnox: %s: %s\n", job.device.c_str(), serialOpenError());
        return ExitUsage;
    }
    return bringLineInStep(job);
}

void endJob(Job& job)
{
    closeSerialLink(job.target.serialLink);
    job.target.serialLink = InvalidSerialLink;
    stopSimulator(job.simulator);
}

int withTarget(const JobOptions& options, const std::function<int(Job&)>& body)
{
    const auto job = std::make_unique<Job>();
    job->options = options;
    int status = startJob(*job);
    if (status == ExitSuccess) status = body(*job);
    endJob(*job);
    // A job that came to its end keeps its status, however late a signal came.
    if (status != ExitSuccess && interruptionSignal() != 0) {
        std::fprintf(stderr, "harnox: interrupted\n");
        return exitStatusOfInterruption(interruptionSignal());
    }
    return status;
}

WaitEnd runCommand(Job& job, const std::function<void(FlashTarget&)>& command, int minimumBytes,
                   const char* awaited)
{
    beginWait(job);
    if (!job.pastInterruption && interruptionSignal() != 0) return WaitEnd::Failed;
    job.awaitingOutcome = minimumBytes == UntilOutcome;
    command(job.target);
    const WaitEnd end = await(job, minimumBytes, awaited);
    if (end == WaitEnd::Failed) job.waitFailed = true;
    return end;
}

WaitEnd runCommandPastInterruption(Job& job, const std::function<void(FlashTarget&)>& command, int minimumBytes,
                                   const char* awaited)
{
    job.pastInterruption = true;
    const WaitEnd end = runCommand(job, command, minimumBytes, awaited);
    job.pastInterruption = false;
    return end;
}

uint8_t replyErrorCode(const Job& job) { return isErrorCode(job.lastBytes[0]) ? job.lastBytes[0] : 0; }

bool stopSeen(const Job& job) { return job.stopSequences > job.stopSequencesBefore; }
