#pragma once
// "Upload Monitor": target memory 0xF800-0xFFFF read in blocks of 100 bytes
// and a last short block, written to a temporary file beside "Monitor.bin"
// that replaces it only when every block and every reply tail was good.

#include <cstdint>

// The file the upload replaces, "Monitor.bin" in the current directory.
extern const char* uploadFileName;

// Arms UploadBlock and asks for the first block.
void startUpload();

// Writes `count` bytes to the upload's temporary file, creating it at the
// first call of an upload. With `last` the file is flushed to disk, closed
// and renamed over uploadFileName, unless a write of this upload failed.
void appendUploadBytes(const uint8_t* bytes, uint8_t count, bool last);

// The states UploadBlock, UploadSkip and UploadTail, for the byte received.
// A reply tail other than E0 00 3E ends the upload with the upload error
// notice and leaves uploadFileName as it was.
int32_t readUploadByte(uint8_t byte);

// Drops an upload under way: its temporary file is removed and the read
// count is back at 100 bytes.
void abandonUpload();
