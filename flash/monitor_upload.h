#pragma once
// "Upload Monitor": target memory 0xF800-0xFFFF read in blocks of 100 bytes
// and a last short block, written to a temporary file beside "Monitor.bin"
// that replaces it only when every block and every reply tail was good.

#include <cstdint>

#include "platform/files.h"

struct FlashTarget;
struct Outcome;

enum class UploadFileState : uint8_t {
    None,
    Open,
    Failed, // a write failed: nothing of this upload may replace the file
};

// The temporary file of the upload under way.
struct UploadFile {
    UploadFileState state = UploadFileState::None;
    FileHandle file = NoFile;
};

// Arms UploadBlock and asks for the first block.
void startUpload(FlashTarget& target);

// Writes `count` bytes to the upload's temporary file, creating it at the
// first call of an upload. With `last` the file is flushed to disk, closed
// and renamed over uploadFileName, unless a write of this upload failed.
// False once a write, the flush or the rename failed.
bool appendUploadBytes(FlashTarget& target, const uint8_t* bytes, uint8_t count, bool last);

// The states UploadBlock, UploadSkip and UploadTail. A reply tail other than
// E0 00 3E ends the upload with its BoardError outcome and leaves
// uploadFileName as it was; the last block ends it as done, or as a
// FileFault when the file could not be written. Arming any state drops an
// upload under way: its temporary file is removed and the read count is back
// at 100 bytes.
void registerUploadStates(FlashTarget& target);

// The upload's BoardError outcome in words, naming the read, the byte and the file.
void describeUploadFailure(const FlashTarget& target, const Outcome& outcome, char* text, int size);
