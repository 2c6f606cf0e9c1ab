#pragma once
// The reply states of erasing, programming and uploading.

#include <cstdint>

// Reads a byte in the states Programming, EraseIssue, EraseAdvance,
// EraseParameterIssue, EraseParameterDone, UploadBlock, UploadSkip and
// UploadTail; returns how many held bytes to keep.
int32_t handleFlashReplyByte(uint8_t* buffer, int32_t count);

// A command arms another reply state: an upload under way is dropped (its
// temporary file removed, the read count put back to 100 bytes).
void abandonFlashTransaction();

// A flash sequence is over: the parser goes back to Idle, then the notice
// (with its message, where the notice has one) is shown.
void endFlashTransaction(int noticeId, const char* message = nullptr);
