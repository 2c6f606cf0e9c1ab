#pragma once
// How far the flash job under way is, for the window's title and the command
// line's progress: the programming walk in bytes, the erase in pages, the
// upload in bytes. The sequences also tell each step as they take it, so a
// front end that follows them misses none.

#include <cstdint>
#include <functional>

struct FlashTarget;

struct FlashProgress {
    const char* job; // "programming", "erasing", "uploading"; null when none runs
    long done;
    long total;
    uint8_t page; // erasing: the page whose erase is under way
};

FlashProgress flashProgress(const FlashTarget& target);

// Told at each step as the sequence takes it: a page's erase begins, a frame
// of the programming walk or a read of the upload goes out.
using FlashProgressReceiver = std::function<void(const FlashProgress&)>;

// The sequences call it after each step; it tells the target's receiver, if any.
void tellFlashProgress(const FlashTarget& target);
