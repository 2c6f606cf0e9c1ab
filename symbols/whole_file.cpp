#include "symbols/whole_file.h"

#include <cerrno>

#include "platform/files.h"

WholeFileRead readWholeFile(const char* path, int64_t maxBytes, std::vector<char>& bytes, int& systemError)
{
    bytes.clear();
    const FileHandle file = openFileForReading(path);
    if (file == NoFile) {
        systemError = errno;
        return WholeFileRead::CannotOpen;
    }
    // Bounded by the size before the read and by the read itself, since the
    // file may grow meanwhile.
    const int64_t size = fileSize(file);
    bool tooLarge = size > maxBytes;
    if (!tooLarge && size > 0) bytes.reserve(static_cast<size_t>(size));
    uint8_t chunk[65536];
    int n = 0;
    while (!tooLarge && (n = readFileBytes(file, chunk, sizeof chunk)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + n);
        tooLarge = static_cast<int64_t>(bytes.size()) > maxBytes;
    }
    const int reason = errno;
    closeFile(file);
    if (tooLarge) {
        bytes.clear();
        return WholeFileRead::TooLarge;
    }
    if (n < 0) {
        systemError = reason;
        return WholeFileRead::CannotRead;
    }
    return WholeFileRead::Read;
}
