#include "flash/monitor_upload.h"

#include <cstdio>

#include "flash/flash_target.h"
#include "link/frames.h"
#include "link/reply_parser.h"
#include "platform/files.h"

namespace {
constexpr unsigned UploadStart = 0xF800;
// From here on no more than one block remains up to 0xFFFF.
constexpr unsigned LastBlockStart = 0x10000 - DataBlockSize;
constexpr int TailSize = 3;
constexpr uint8_t GoodTail[TailSize] = {ReplyTail::NoError, ReplyTail::Done, ReplyTail::Prompt};

constexpr int PathSize = 4096;

// uploadFileName with ".part" behind it, in the same folder; false when the
// name does not fit.
bool temporaryPath(const FlashTarget& target, char (&path)[PathSize])
{
    const int length = std::snprintf(path, sizeof path, "%s.part", target.uploadFileName);
    return length > 0 && length < PathSize;
}

void removeTemporaryFile(const FlashTarget& target)
{
    char path[PathSize];
    if (temporaryPath(target, path)) removeFile(path);
}

// Closes and removes the temporary file, if one is open.
void discardUploadFile(FlashTarget& target)
{
    if (target.uploadFile.state == UploadFileState::Open) {
        closeFile(target.uploadFile.file);
        removeTemporaryFile(target);
    }
    target.uploadFile = {};
}

void openUploadFile(FlashTarget& target)
{
    char path[PathSize];
    const FileHandle file = temporaryPath(target, path) ? createFileForWriting(path) : NoFile;
    target.uploadFile = file == NoFile ? UploadFile{UploadFileState::Failed, NoFile}
                                       : UploadFile{UploadFileState::Open, file};
}

// Flushes, closes and puts the temporary file in the place of uploadFileName.
bool completeUploadFile(FlashTarget& target)
{
    char path[PathSize];
    const bool flushed = flushFileToDisk(target.uploadFile.file);
    const bool closed = closeFile(target.uploadFile.file);
    target.uploadFile = {};
    if (flushed && closed && temporaryPath(target, path) && replaceFile(path, target.uploadFileName)) {
        return true;
    }
    removeTemporaryFile(target);
    return false;
}

unsigned dumpAddress(const TargetState& ts) { return static_cast<unsigned>(ts.dumpAddress[0] << 8 | ts.dumpAddress[1]); }

void setDumpAddress(TargetState& ts, unsigned address)
{
    ts.dumpAddress[0] = static_cast<uint8_t>(address >> 8);
    ts.dumpAddress[1] = static_cast<uint8_t>(address);
}

// Drops an upload under way: its temporary file is removed and the read
// count is back at 100 bytes.
void abandonUpload(Target& link)
{
    FlashTarget& target = flashTargetOf(link);
    discardUploadFile(target);
    target.frames.ReadBlockFrame[ReadBlockCountByte] = FullReadBlockCount;
}

// A reply did not end as E0 00 3E: `received` came at `position` of the
// tail of the read at `readAddress`.
int32_t stopUpload(FlashTarget& target, uint8_t received, int position, unsigned readAddress)
{
    abandonUpload(target);
    target.targetState.dumpCount = 0;
    Outcome outcome{Transaction::Upload, OutcomeKind::BoardError};
    outcome.code = received;
    outcome.position = position;
    outcome.address = static_cast<uint16_t>(readAddress);
    endFlashTransaction(target, outcome);
    return 0;
}

// UploadBlock: a data byte; the 100th completes the block, which is written,
// and the next block is asked for before this one's tail arrives.
int32_t takeBlockByte(FlashTarget& target, uint8_t byte)
{
    TargetState& ts = target.targetState;
    uint8_t* frame = target.frames.ReadBlockFrame;
    ts.dumpBytes[ts.dumpCount++] = byte;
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
    return 0;
}

// UploadSkip: the tail of the block just written, then the next block.
int32_t takeSkippedByte(Target& link, uint8_t* buffer, int32_t)
{
    FlashTarget& target = flashTargetOf(link);
    TargetState& ts = target.targetState;
    const uint8_t byte = buffer[0];
    if (ts.dumpCount == TailSize) {
        ts.dumpCount = 0;
        ts.replyState = ReplyState::UploadBlock;
        return takeBlockByte(target, byte);
    }
    if (byte != GoodTail[ts.dumpCount]) {
        return stopUpload(target, byte, ts.dumpCount, dumpAddress(ts) - DataBlockSize);
    }
    ts.dumpBytes[ts.dumpCount++] = byte;
    return 0;
}

int32_t readBlockByte(Target& link, uint8_t* buffer, int32_t) { return takeBlockByte(flashTargetOf(link), buffer[0]); }

// UploadTail: the previous block's tail, the short block, and the first byte
// of the short block's own tail.
int32_t takeTailByte(Target& link, uint8_t* buffer, int32_t)
{
    FlashTarget& target = flashTargetOf(link);
    TargetState& ts = target.targetState;
    uint8_t* frame = target.frames.ReadBlockFrame;
    const uint8_t byte = buffer[0];
    const int shortCount = frame[ReadBlockCountByte] + 1;
    const int position = ts.dumpCount;
    if (position < TailSize && byte != GoodTail[position]) {
        return stopUpload(target, byte, position, dumpAddress(ts) - DataBlockSize);
    }
    if (position == TailSize + shortCount && byte != ReplyTail::NoError) {
        return stopUpload(target, byte, 0, dumpAddress(ts));
    }
    ts.dumpBytes[ts.dumpCount++] = byte;
    if (ts.dumpCount < TailSize + shortCount + 1) return 0;
    // The rest of the short block's tail arrives in Idle.
    ts.replyState = ReplyState::Idle;
    const bool written = appendUploadBytes(target, &ts.dumpBytes[TailSize], static_cast<uint8_t>(shortCount), true);
    frame[ReadBlockCountByte] = FullReadBlockCount;
    ts.dumpCount = 0;
    reportOutcome(target, {Transaction::Upload, written ? OutcomeKind::Done : OutcomeKind::FileFault});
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
    if (file.state == UploadFileState::Open && !writeFileBytes(file.file, bytes, count)) {
        discardUploadFile(target);
        file.state = UploadFileState::Failed;
    }
    if (!last) return file.state == UploadFileState::Open;
    const bool replaced = file.state == UploadFileState::Open && completeUploadFile(target);
    file = {};
    return replaced;
}

void registerUploadStates(FlashTarget& target) { registerReplyStates(target, uploadStates, abandonUpload); }

void describeUploadFailure(const FlashTarget& target, const Outcome& outcome, char* text, int size)
{
    std::snprintf(text, static_cast<size_t>(size),
                  "The reply to the read at %04X ended with %02X as byte %d of its tail "
                  "instead of E0 00 3E. The upload stopped; \"%s\" was not changed.",
                  outcome.address, outcome.code, outcome.position + 1, target.uploadFileName);
}
