#pragma once
// Files as the core reads and writes them: raw bytes both ways (no text
// translation of line ends or Ctrl-Z), a new file put in the place of an old
// one in one step, and the few questions about paths and streams that the
// command line asks. A call that fails leaves the system's error number in
// errno, as the C library does (on Windows the Win32 error's errno), so that
// fileErrorText tells why. One backend file per operating system.

#include <cstdint>
#include <cstdio>
#include <string>

struct OpenedFile;
using FileHandle = OpenedFile*;
constexpr FileHandle NoFile = nullptr;

// Opens an existing regular file for reading; NoFile when it cannot be
// opened. A FIFO, a device, a socket or a folder is refused at once, never
// waited on, with errno set to one of the numbers below.
FileHandle openFileForReading(const char* path);

// What openFileForReading leaves in errno for a path that names no regular
// file. The system has no numbers of its own for these: they lie above its.
constexpr int FileIsFolder = 0x10000;
constexpr int FileIsFifo = 0x10001;
constexpr int FileIsDevice = 0x10002;
constexpr int FileIsSocket = 0x10003;

// An error number of the file layer in words: "not a regular file (a FIFO)"
// and the like for those above, the system's words for the rest.
const char* fileErrorText(int errorNumber);

// Creates the file at `path` for writing, only when nothing is there yet:
// errno EEXIST when anything is, a symbolic link included, which is never
// followed.
FileHandle createNewFile(const char* path);
// Creates a new file for writing beside `target`, under a name of its own
// ("Monitor.bin.k3XfQ9.part") that nothing held before: whatever lies at a
// name is never opened or followed, so a link planted there changes nothing.
// It gets the access an ordinary new file gets. `path` receives its name,
// for replaceFile or removeFile.
FileHandle createTemporaryFileBeside(const char* target, std::string& path);
// Reads at most `capacity` bytes; the count, 0 at the end, -1 on a failure.
int readFileBytes(FileHandle file, uint8_t* bytes, int capacity);
// The file's size in bytes as it is now; -1 when it cannot be told.
int64_t fileSize(FileHandle file);
// Writes every byte; false when they could not all be written.
bool writeFileBytes(FileHandle file, const uint8_t* bytes, int count);
// Waits until what was written is on the disk.
bool flushFileToDisk(FileHandle file);
// False when the close failed, which may have lost written bytes.
bool closeFile(FileHandle file);

// Puts the file `from` in the place of `to`, replacing a file there, in one
// step: a reader finds either the old file or the whole new one. A file
// replaced on POSIX passes its mode on to the new one, and its owner where
// the system allows; on Windows the new file keeps the folder's access.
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
