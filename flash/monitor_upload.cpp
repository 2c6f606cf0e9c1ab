#include "flash/monitor_upload.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <utility>

#include "flash/flash_progress.h"
#include "flash/flash_target.h"
#include "link/frames.h"
#include "link/reply_parser.h"
#include "link/tail_rule.h"
#include "platform/files.h"

namespace {
// From here on no more than one block remains up to 0xFFFF.
constexpr unsigned LastBlockStart = 0x10000 - DataBlockSize;
constexpr int TailSize = 3;
constexpr uint8_t GoodTail[TailSize] = {ReplyTail::NoError, ReplyTail::Done, ReplyTail::Prompt};

// Closes and removes the temporary file, if one is open.
void discardUploadFile(FlashTarget& target)
{
    if (target.uploadFile.state == UploadFileState::Open) {
        closeFile(target.uploadFile.file);
        removeFile(target.uploadFile.path.c_str());
    }
    target.uploadFile = {};
}

void failUploadFile(FlashTarget& target, int systemError)
{
    discardUploadFile(target);
    target.uploadFile.state = UploadFileState::Failed;
    target.uploadFile.systemError = systemError;
}

// A new file of its own name beside uploadFileName: nothing already in the
// folder is opened, so a link planted at a name leads nowhere.
void openUploadFile(FlashTarget& target)
{
    std::string path;
    const FileHandle file = createTemporaryFileBeside(target.uploadFileName, path);
    if (file == NoFile) {
        failUploadFile(target, errno);
        return;
    }
    target.uploadFile = {UploadFileState::Open, file, 0, 0, std::move(path)};
}

// Flushes, closes and puts the temporary file in the place of uploadFileName;
// 0, or the system's error number of the step that failed.
int completeUploadFile(FlashTarget& target)
{
    const UploadFile file = std::move(target.uploadFile);
    target.uploadFile = {};
    int systemError = flushFileToDisk(file.file) ? 0 : errno;
    if (!closeFile(file.file) && systemError == 0) systemError = errno;
    if (systemError == 0 && file.bytesWritten != UploadBytes) systemError = EIO;
    if (systemError == 0 && !replaceFile(file.path.c_str(), target.uploadFileName)) systemError = errno;
    if (systemError != 0) removeFile(file.path.c_str());
    return systemError;
}

unsigned dumpAddress(const TargetState& ts) { return static_cast<unsigned>(ts.dumpAddress[0] << 8 | ts.dumpAddress[1]); }

void setDumpAddress(TargetState& ts, unsigned address)
{
    ts.dumpAddress[0] = static_cast<uint8_t>(address >> 8);
    ts.dumpAddress[1] = static_cast<uint8_t>(address);
}

void abandonUpload(Target& link) { dropUpload(flashTargetOf(link)); }

// The reply to the read at `readAddress` was not what the upload wants:
// `received` came at `position` of its tail.
void stopUpload(FlashTarget& target, uint8_t received, int position, unsigned readAddress)
{
    dropUpload(target);
    target.targetState.dumpCount = 0;
    Outcome outcome{Transaction::Upload, OutcomeKind::BoardError};
    outcome.code = received;
    outcome.position = position;
    outcome.address = static_cast<uint16_t>(readAddress);
    endFlashTransaction(target, outcome);
}

// A reply tail that differs from E0 00 3E at `position`. What of it was read
// stays held for Idle, which reads the rest: a stop report still starts the
// stop sequence, and an error tail ends there as any other.
int32_t failTail(FlashTarget& target, uint8_t* buffer, uint8_t received, int position, unsigned readAddress)
{
    stopUpload(target, received, position, readAddress);
    if (position == TailSize - 1) return 0;
    if (position == 0 && received != ReplyTail::NoError && !isErrorCode(received)) return 0;
    for (int i = 0; i < position; ++i) buffer[i] = GoodTail[i];
    buffer[position] = received;
    return position + 1;
}

// The first three bytes where a block's data is due read as a bare error
// tail or a stop report: the board refused the read or stopped, and the
// bytes are taken for its answer rather than for data.
bool answeredWithoutData(FlashTarget& target, const uint8_t* first, unsigned readAddress)
{
    const bool tail = (first[0] == ReplyTail::NoError || isErrorCode(first[0])) && first[2] == ReplyTail::Prompt;
    const bool stopped = tail && isStopStatus(first[1]);
    if (!tail || (!stopped && !isErrorCode(first[0]))) return false;
    stopUpload(target, isErrorCode(first[0]) ? first[0] : first[1], TailInsteadOfData, readAddress);
    if (stopped) startStopSequence(target, first[1]);
    return true;
}

// UploadBlock: a data byte; the 100th completes the block, which is written,
// and the next block is asked for before this one's tail arrives.
int32_t takeBlockByte(FlashTarget& target, uint8_t byte)
{
    TargetState& ts = target.targetState;
    uint8_t* frame = target.frames.ReadBlockFrame;
    if (ts.dumpCount < 0 || ts.dumpCount >= DataBlockSize) ts.dumpCount = 0;
    ts.dumpBytes[ts.dumpCount++] = byte;
    if (ts.dumpCount == TailSize && answeredWithoutData(target, ts.dumpBytes, dumpAddress(ts))) return 0;
    if (ts.dumpCount < DataBlockSize) return 0;
    appendUploadBytes(target, ts.dumpBytes, DataBlockSize, false);
    const unsigned next = (dumpAddress(ts) + DataBlockSize) & 0xFFFF;
    setDumpAddress(ts, next);
    setFrameAddress(target, frame, ts.dumpAddress);
    if (next >= LastBlockStart) {
        frame[ReadBlockCountByte] = static_cast<uint8_t>(0xFFFF - next);
        ts.replyState = ReplyState::UploadTail;
    } else {
        ts.replyState = ReplyState::UploadSkip;
    }
    ts.dumpCount = 0;
    sendFrame(target, target.frames.ReadBlockFrame);
    tellFlashProgress(target);
    return 0;
}

// UploadSkip: the tail of the block just written, then the next block.
int32_t takeSkippedByte(Target& link, uint8_t* buffer, int32_t)
{
    FlashTarget& target = flashTargetOf(link);
    TargetState& ts = target.targetState;
    const uint8_t byte = buffer[0];
    if (ts.dumpCount < 0 || ts.dumpCount >= TailSize) {
        ts.dumpCount = 0;
        ts.replyState = ReplyState::UploadBlock;
        return takeBlockByte(target, byte);
    }
    if (byte != GoodTail[ts.dumpCount]) {
        return failTail(target, buffer, byte, ts.dumpCount, dumpAddress(ts) - DataBlockSize);
    }
    ts.dumpBytes[ts.dumpCount++] = byte;
    return 0;
}

int32_t readBlockByte(Target& link, uint8_t* buffer, int32_t) { return takeBlockByte(flashTargetOf(link), buffer[0]); }

// UploadTail: the previous block's tail, the short block, and the short
// block's own tail; the file is replaced once that tail is in and good.
int32_t takeTailByte(Target& link, uint8_t* buffer, int32_t)
{
    FlashTarget& target = flashTargetOf(link);
    TargetState& ts = target.targetState;
    uint8_t* frame = target.frames.ReadBlockFrame;
    const uint8_t byte = buffer[0];
    const int shortCount = frame[ReadBlockCountByte] < DataBlockSize ? frame[ReadBlockCountByte] + 1 : DataBlockSize;
    const int dataEnd = TailSize + shortCount;
    if (ts.dumpCount < 0 || ts.dumpCount >= dataEnd + TailSize) ts.dumpCount = 0;
    const int position = ts.dumpCount++;
    if (position < TailSize) {
        if (byte != GoodTail[position]) return failTail(target, buffer, byte, position, dumpAddress(ts) - DataBlockSize);
        return 0;
    }
    if (position < dataEnd) {
        ts.dumpBytes[position] = byte;
        if (position == 2 * TailSize - 1) answeredWithoutData(target, &ts.dumpBytes[TailSize], dumpAddress(ts));
        return 0;
    }
    if (byte != GoodTail[position - dataEnd]) return failTail(target, buffer, byte, position - dataEnd, dumpAddress(ts));
    if (ts.dumpCount < dataEnd + TailSize) return 0;
    ts.replyState = ReplyState::Idle;
    const bool written = appendUploadBytes(target, &ts.dumpBytes[TailSize], static_cast<uint8_t>(shortCount), true);
    frame[ReadBlockCountByte] = FullReadBlockCount;
    ts.dumpCount = 0;
    Outcome outcome{Transaction::Upload, written ? OutcomeKind::Done : OutcomeKind::FileFault};
    outcome.systemError = target.uploadFile.systemError;
    target.uploadFile = {};
    reportOutcome(target, outcome);
    return 0;
}

constexpr ReplyHandlerRow uploadStates[] = {
    {ReplyState::UploadBlock, readBlockByte},
    {ReplyState::UploadSkip, takeSkippedByte},
    {ReplyState::UploadTail, takeTailByte},
};
} // namespace

void startUpload(FlashTarget& target)
{
    TargetState& ts = target.targetState;
    armReplyState(target, ReplyState::UploadBlock);
    setDumpAddress(ts, UploadStart);
    ts.dumpCount = 0;
    setFrameAddress(target, target.frames.ReadBlockFrame, ts.dumpAddress);
    sendFrame(target, target.frames.ReadBlockFrame);
}

bool appendUploadBytes(FlashTarget& target, const uint8_t* bytes, uint8_t count, bool last)
{
    UploadFile& file = target.uploadFile;
    if (file.state == UploadFileState::None) openUploadFile(target);
    if (file.state == UploadFileState::Open) {
        if (!writeFileBytes(file.file, bytes, count)) failUploadFile(target, errno);
        else file.bytesWritten += count;
    }
    if (!last) return file.state == UploadFileState::Open;
    if (file.state != UploadFileState::Open) return false;
    const int systemError = completeUploadFile(target);
    file.systemError = systemError;
    return systemError == 0;
}

void dropUpload(FlashTarget& target)
{
    discardUploadFile(target);
    target.frames.ReadBlockFrame[ReadBlockCountByte] = FullReadBlockCount;
}

void registerUploadStates(FlashTarget& target) { registerReplyStates(target, uploadStates, abandonUpload); }

void describeUploadFailure(const FlashTarget& target, const Outcome& outcome, char* text, int size)
{
    char what[160];
    if (outcome.position != TailInsteadOfData) {
        std::snprintf(what, sizeof what, "The reply to the read at %04X ended with %02X as byte %d of its tail "
                      "instead of E0 00 3E.", outcome.address, outcome.code, outcome.position + 1);
    } else if (isErrorCode(outcome.code)) {
        std::snprintf(what, sizeof what, "The board answered the read at %04X with error %02X instead of its data.",
                      outcome.address, outcome.code);
    } else {
        std::snprintf(what, sizeof what, "The target stopped (status %02X) where the data of the read at %04X "
                      "were due.", outcome.code, outcome.address);
    }
    std::snprintf(text, static_cast<size_t>(size), "%s The upload stopped; \"%s\" was not changed.", what,
                  target.uploadFileName);
}
