#pragma once
// "Upload Monitor": target memory 0xF800-0xFFFF read in blocks of 100 bytes
// and a last short block, written to a temporary file beside "Monitor.bin"
// that replaces it only when every block and every reply tail was good.

#include <cstdint>
#include <string>

#include "flash/flash_image.h"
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
    int32_t bytesWritten = 0;
    int systemError = 0; // why the file could not be written, once it could not
    std::string path;    // the temporary file's own name, while it is open
};

// The monitor's memory that the upload copies, 0xF800-0xFFFF: where it
// starts, and what a complete upload leaves.
constexpr int32_t UploadStart = MonitorCodeFirst;
constexpr int32_t UploadBytes = FlashCellCount - UploadStart;

// The BoardError outcome's position when a bare error tail or a stop report
// came where a block's data were due; its code is then the error code or the
// stop status.
constexpr int32_t TailInsteadOfData = -1;

// Arms UploadBlock and asks for the first block.
void startUpload(FlashTarget& target);

// Writes `count` bytes to the upload's temporary file, creating it at the
// first call of an upload. With `last` the file is flushed to disk, closed
// and renamed over uploadFileName, unless a write of this upload failed or
// the file does not hold exactly UploadBytes. False once a write, the flush
// or the rename failed; uploadFile.systemError then says why.
bool appendUploadBytes(FlashTarget& target, const uint8_t* bytes, uint8_t count, bool last);

// Drops an upload under way: its temporary file is removed and the read
// count is back at 100 bytes. Arming any state does it, and so does the end
// of the target.
void dropUpload(FlashTarget& target);

// The states UploadBlock, UploadSkip and UploadTail. A reply tail other than
// E0 00 3E, or a bare error tail or stop report where a block's data is due,
// ends the upload with its BoardError outcome and leaves uploadFileName as
// it was; a stop report still starts the stop sequence. The last block's
// complete tail ends it as done, or as a FileFault when the file could not
// be written.
void registerUploadStates(FlashTarget& target);

// The upload's BoardError outcome in words, naming the read, the byte and the file.
void describeUploadFailure(const FlashTarget& target, const Outcome& outcome, char* text, int size);
