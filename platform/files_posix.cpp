// The file layer on POSIX descriptors.
#include "platform/files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

struct OpenedFile {
    int descriptor;
};

namespace {
FileHandle openWith(const char* path, int flags)
{
    const int descriptor = ::open(path, flags | O_CLOEXEC, 0666);
    return descriptor < 0 ? NoFile : new OpenedFile{descriptor};
}
} // namespace

FileHandle openFileForReading(const char* path) { return openWith(path, O_RDONLY); }

FileHandle createFileForWriting(const char* path) { return openWith(path, O_WRONLY | O_CREAT | O_TRUNC); }

int readFileBytes(FileHandle file, uint8_t* bytes, int capacity)
{
    for (;;) {
        const ssize_t n = ::read(file->descriptor, bytes, static_cast<size_t>(capacity));
        if (n < 0 && errno == EINTR) continue;
        return n < 0 ? -1 : static_cast<int>(n);
    }
}

bool writeFileBytes(FileHandle file, const uint8_t* bytes, int count)
{
    while (count > 0) {
        const ssize_t n = ::write(file->descriptor, bytes, static_cast<size_t>(count));
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = EIO;
        if (n <= 0) return false;
        bytes += n;
        count -= static_cast<int>(n);
    }
    return true;
}

bool flushFileToDisk(FileHandle file) { return ::fsync(file->descriptor) == 0; }

bool closeFile(FileHandle file)
{
    const bool closed = ::close(file->descriptor) == 0;
    delete file;
    return closed;
}

bool replaceFile(const char* from, const char* to) { return ::rename(from, to) == 0; }

void removeFile(const char* path) { ::unlink(path); }

std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string programFolder()
{
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    return n > 0 ? folderOf(std::string(self, static_cast<size_t>(n))) : ".";
}

const char* folderRefusal(const char* folder)
{
    return ::access(folder, W_OK) == 0 ? nullptr : std::strerror(errno);
}

bool isTerminal(std::FILE* stream) { return ::isatty(fileno(stream)) != 0; }
