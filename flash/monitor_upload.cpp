#include "flash/monitor_upload.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "flash/flash_states.h"
#include "link/frames.h"
#include "link/reply_parser.h"
#include "link/target_state.h"
#include "resources/resource_ids.h"

const char* uploadFileName = "Monitor.bin";

namespace {
TargetState& ts = targetState;

constexpr unsigned UploadStart = 0xF800;
// From here on no more than one block remains up to 0xFFFF.
constexpr unsigned LastBlockStart = 0x10000 - DataBlockSize;
constexpr int TailSize = 3;
constexpr uint8_t GoodTail[TailSize] = {ReplyTail::NoError, ReplyTail::Done, ReplyTail::Prompt};

enum class UploadFileState : uint8_t {
    None,
    Open,
    Failed, // a write failed: nothing of this upload may replace the file
};

struct UploadFile {
    UploadFileState state;
    int descriptor;
};

UploadFile uploadFile{UploadFileState::None, -1};

constexpr int PathSize = 4096;

// uploadFileName with ".part" behind it, in the same folder; false when the
// name does not fit.
bool temporaryPath(char (&path)[PathSize])
{
    const int length = std::snprintf(path, sizeof path, "%s.part", uploadFileName);
    return length > 0 && length < PathSize;
}

void removeTemporaryFile()
{
    char path[PathSize];
    if (temporaryPath(path)) ::unlink(path);
}

// Closes and removes the temporary file, if one is open.
void discardUploadFile()
{
    if (uploadFile.state == UploadFileState::Open) {
        ::close(uploadFile.descriptor);
        removeTemporaryFile();
    }
    uploadFile = {UploadFileState::None, -1};
}

void openUploadFile()
{
    char path[PathSize];
    const int descriptor =
        temporaryPath(path) ? ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666) : -1;
    uploadFile = descriptor < 0 ? UploadFile{UploadFileState::Failed, -1}
                                : UploadFile{UploadFileState::Open, descriptor};
}

bool writeAll(int descriptor, const uint8_t* bytes, int count)
{
    while (count > 0) {
        const ssize_t n = ::write(descriptor, bytes, static_cast<size_t>(count));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        count -= static_cast<int>(n);
    }
    return true;
}

// Flushes, closes and renames the temporary file over uploadFileName.
void completeUploadFile()
{
    char path[PathSize];
    const bool flushed = ::fsync(uploadFile.descriptor) == 0;
    const bool closed = ::close(uploadFile.descriptor) == 0;
    uploadFile = {UploadFileState::None, -1};
    if (!(flushed && closed && temporaryPath(path) && ::rename(path, uploadFileName) == 0)) {
        removeTemporaryFile();
    }
}

unsigned dumpAddress() { return static_cast<unsigned>(ts.dumpAddress[0] << 8 | ts.dumpAddress[1]); }

void setDumpAddress(unsigned address)
{
    ts.dumpAddress[0] = static_cast<uint8_t>(address >> 8);
    ts.dumpAddress[1] = static_cast<uint8_t>(address);
}

// A reply did not end as E0 00 3E: `received` came at `position` of the
// tail of the read at `readAddress`.
int32_t stopUpload(uint8_t received, int position, unsigned readAddress)
{
    abandonUpload();
    ts.dumpCount = 0;
    char message[256];
    std::snprintf(message, sizeof message,
                  "The reply to the read at %04X ended with %02X as byte %d of its tail "
                  "instead of E0 00 3E. The upload stopped; \"%s\" was not changed.",
                  readAddress & 0xFFFF, received, position + 1, uploadFileName);
    endFlashTransaction(DialogUploadError, message);
    return 0;
}

// UploadBlock: a data byte; the 100th completes the block, which is written,
// and the next block is asked for before this one's tail arrives.
int32_t takeBlockByte(uint8_t byte)
{
    ts.dumpBytes[ts.dumpCount++] = byte;
    if (ts.dumpCount < DataBlockSize) return 0;
    appendUploadBytes(ts.dumpBytes, DataBlockSize, false);
    const unsigned next = (dumpAddress() + DataBlockSize) & 0xFFFF;
    setDumpAddress(next);
    setFrameAddress(ReadBlockFrame, ts.dumpAddress);
    if (next >= LastBlockStart) {
        ReadBlockFrame[ReadBlockCountByte] = static_cast<uint8_t>(0xFFFF - next);
        ts.replyState = ReplyState::UploadTail;
    } else {
        ts.replyState = ReplyState::UploadSkip;
    }
    ts.dumpCount = 0;
    sendFrame(ReadBlockFrame);
    return 0;
}

// UploadSkip: the tail of the block just written, then the next block.
int32_t takeSkippedByte(uint8_t byte)
{
    if (ts.dumpCount == TailSize) {
        ts.dumpCount = 0;
        ts.replyState = ReplyState::UploadBlock;
        return takeBlockByte(byte);
    }
    if (byte != GoodTail[ts.dumpCount]) return stopUpload(byte, ts.dumpCount, dumpAddress() - DataBlockSize);
    ts.dumpBytes[ts.dumpCount++] = byte;
    return 0;
}

// UploadTail: the previous block's tail, the short block, and the first byte
// of the short block's own tail.
int32_t takeTailByte(uint8_t byte)
{
    const int shortCount = ReadBlockFrame[ReadBlockCountByte] + 1;
    const int position = ts.dumpCount;
    if (position < TailSize && byte != GoodTail[position]) {
        return stopUpload(byte, position, dumpAddress() - DataBlockSize);
    }
    if (position == TailSize + shortCount && byte != ReplyTail::NoError) {
        return stopUpload(byte, 0, dumpAddress());
    }
    ts.dumpBytes[ts.dumpCount++] = byte;
    if (ts.dumpCount < TailSize + shortCount + 1) return 0;
    // The rest of the short block's tail arrives in Idle.
    ts.replyState = ReplyState::Idle;
    appendUploadBytes(&ts.dumpBytes[TailSize], static_cast<uint8_t>(shortCount), true);
    ReadBlockFrame[ReadBlockCountByte] = FullReadBlockCount;
    ts.dumpCount = 0;
    return 0;
}
} // namespace

void startUpload()
{
    armReplyState(ReplyState::UploadBlock);
    setDumpAddress(UploadStart);
    ts.dumpCount = 0;
    setFrameAddress(ReadBlockFrame, ts.dumpAddress);
    sendFrame(ReadBlockFrame);
}

void appendUploadBytes(const uint8_t* bytes, uint8_t count, bool last)
{
    if (uploadFile.state == UploadFileState::None) openUploadFile();
    if (uploadFile.state == UploadFileState::Open && !writeAll(uploadFile.descriptor, bytes, count)) {
        discardUploadFile();
        uploadFile.state = UploadFileState::Failed;
    }
    if (!last) return;
    if (uploadFile.state == UploadFileState::Open) completeUploadFile();
    uploadFile = {UploadFileState::None, -1};
}

int32_t readUploadByte(uint8_t byte)
{
    switch (ts.replyState) {
    case ReplyState::UploadBlock:
        return takeBlockByte(byte);
    case ReplyState::UploadSkip:
        return takeSkippedByte(byte);
    case ReplyState::UploadTail:
        return takeTailByte(byte);
    default:
        return 0;
    }
}

void abandonUpload()
{
    discardUploadFile();
    ReadBlockFrame[ReadBlockCountByte] = FullReadBlockCount;
}
