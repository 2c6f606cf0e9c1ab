#pragma once
// Files as the core reads and writes them: raw bytes both ways (no text
// translation of line ends or Ctrl-Z), a new file put in the place of an old
// one in one step, and the few questions about paths and streams that the
// command line asks. A call that fails leaves the system's error number in
// errno, as the C library does (on Windows the Win32 error's errno), so that
// strerror tells why. One backend file per operating system.

#include <cstdint>
#include <cstdio>
#include <string>

struct OpenedFile;
using FileHandle = OpenedFile*;
constexpr FileHandle NoFile = nullptr;

// Opens an existing file for reading; NoFile when it cannot be opened.
FileHandle openFileForReading(const char* path);
// Creates the file, or empties an existing one, for writing.
FileHandle createFileForWriting(const char* path);
// Reads at most `capacity` bytes; the count, 0 at the end, -1 on a failure.
int readFileBytes(FileHandle file, uint8_t* bytes, int capacity);
// Writes every byte; false when they could not all be written.
bool writeFileBytes(FileHandle file, const uint8_t* bytes, int count);
// Waits until what was written is on the disk.
bool flushFileToDisk(FileHandle file);
// False when the close failed, which may have lost written bytes.
bool closeFile(FileHandle file);

// Puts the file `from` in the place of `to`, replacing a file there, in one
// step: a reader finds either the old file or the whole new one.
bool replaceFile(const char* from, const char* to);
void removeFile(const char* path);

// The folder that holds `path`: "." for a bare name.
std::string folderOf(const std::string& path);
// The folder that holds the running program: its companions (harnox-sim,
// harnox-window) are found from there.
std::string programFolder();
// Null when files can be made in `folder`, otherwise why not, in the system's words.
const char* folderRefusal(const char* folder);

// True when the stream goes to a terminal (a console on Windows), where a
// progress bar may redraw its line.
bool isTerminal(std::FILE* stream);
