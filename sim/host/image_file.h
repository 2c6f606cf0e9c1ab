#pragma once
// The --image file, looked at before the board reads it: only a regular file
// will do. A FIFO would keep the board waiting for a writer before it
// serves, and a folder or a device would read as no records, the flash left
// erased without a word.

// Null for a regular file; otherwise why it cannot be the image, in the
// words harnox uses ("not a regular file (a FIFO)") or the system's.
const char* imageFileRefusal(const char* path);
