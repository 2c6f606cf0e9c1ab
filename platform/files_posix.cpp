// The file layer on POSIX descriptors.
#include "platform/files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

struct OpenedFile {
    int descriptor;
};

namespace {
// The file layer's number for what is not a regular file; 0 for one.
int notRegularFile(mode_t mode)
{
    if (S_ISREG(mode)) return 0;
    if (S_ISDIR(mode)) return FileIsFolder;
    if (S_ISFIFO(mode)) return FileIsFifo;
    if (S_ISSOCK(mode)) return FileIsSocket;
    return FileIsDevice;
}
} // namespace

FileHandle openFileForReading(const char* path)
{
    // Without O_NONBLOCK the open of a FIFO would wait for a writer.
    const int descriptor = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        // A socket cannot be opened at all; say what it is.
        struct stat status;
        if (errno == ENXIO && ::stat(path, &status) == 0 && S_ISSOCK(status.st_mode)) errno = FileIsSocket;
        return NoFile;
    }
    struct stat status;
    int refusal = ::fstat(descriptor, &status) != 0 ? errno : notRegularFile(status.st_mode);
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (refusal == 0 && (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0)) refusal = errno;
    if (refusal == 0) return new OpenedFile{descriptor};
    ::close(descriptor);
    errno = refusal;
    return NoFile;
}

FileHandle createNewFile(const char* path)
{
    // O_EXCL fails at anything already there, a link included; 0666 less the
    // umask is what any new file gets.
    const int descriptor = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    return descriptor < 0 ? NoFile : new OpenedFile{descriptor};
}

int readFileBytes(FileHandle file, uint8_t* bytes, int capacity)
{
    for (;;) {
        const ssize_t n = ::read(file->descriptor, bytes, static_cast<size_t>(capacity));
        if (n < 0 && errno == EINTR) continue;
        return n < 0 ? -1 : static_cast<int>(n);
    }
}

int64_t fileSize(FileHandle file)
{
    struct stat status;
    return ::fstat(file->descriptor, &status) == 0 ? static_cast<int64_t>(status.st_size) : -1;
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

bool replaceFile(const char* from, const char* to)
{
    // The new file takes the old one's owner where the system lets it, then
    // its mode; a set-user or set-group bit only with the owner it belongs to.
    struct stat old;
    if (::lstat(to, &old) == 0 && S_ISREG(old.st_mode)) {
        mode_t mode = old.st_mode & 07777;
        if (::chown(from, old.st_uid, old.st_gid) != 0) mode &= ~static_cast<mode_t>(S_ISUID | S_ISGID);
        // A file system without modes (FAT) refuses; the file is replaced all the same.
        static_cast<void>(::chmod(from, mode));
    }
    return ::rename(from, to) == 0;
}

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
