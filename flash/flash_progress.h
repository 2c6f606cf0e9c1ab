#pragma once
// How far the flash job under way is, for the window's title and the command
// line's progress: the programming walk in bytes, the erase in pages, the
// upload in bytes.

struct FlashTarget;

struct FlashProgress {
    const char* job; // "programming", "erasing", "uploading"; null when none runs
    long done;
    long total;
};

FlashProgress flashProgress(const FlashTarget& target);

// The image's present cells below `end`.
long presentCellsBelow(const FlashTarget& target, int end);
