#include "sim/host/image_file.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

const char* imageFileRefusal(const char* path)
{
    struct stat status {};
    if (::stat(path, &status) != 0) return std::strerror(errno);
    if (S_ISREG(status.st_mode)) return nullptr;
    if (S_ISDIR(status.st_mode)) return "not a regular file (a folder)";
    if (S_ISFIFO(status.st_mode)) return "not a regular file (a FIFO)";
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) return "not a regular file (a device)";
    return "not a regular file (a socket)";
}
