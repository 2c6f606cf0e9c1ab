#include "fuzz/memory_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

struct OpenedFile {
    std::string path;
    size_t readAt = 0;
};

namespace {
// The file an open handle stands for; EBADF when it was removed meanwhile.
std::string* contentsOf(FileHandle file)
{
    const auto found = memoryFiles().find(file->path);
    if (found == memoryFiles().end()) {
        errno = EBADF;
        return nullptr;
    }
    return &found->second;
}
} // namespace

std::map<std::string, std::string>& memoryFiles()
{
    static std::map<std::string, std::string> files;
    return files;
}

FileHandle openFileForReading(const char* path)
{
    if (memoryFiles().count(path) == 0) {
        errno = ENOENT;
        return NoFile;
    }
    return new OpenedFile{path};
}

FileHandle createNewFile(const char* path)
{
    if (!memoryFiles().emplace(path, std::string()).second) {
        errno = EEXIST;
        return NoFile;
    }
    return new OpenedFile{path};
}

int readFileBytes(FileHandle file, uint8_t* bytes, int capacity)
{
    const std::string* contents = contentsOf(file);
    if (contents == nullptr) return -1;
    const size_t count = std::min(contents->size() - std::min(file->readAt, contents->size()), static_cast<size_t>(capacity));
    std::memcpy(bytes, contents->data() + file->readAt, count);
    file->readAt += count;
    return static_cast<int>(count);
}

int64_t fileSize(FileHandle file)
{
    const std::string* contents = contentsOf(file);
    return contents == nullptr ? -1 : static_cast<int64_t>(contents->size());
}

bool writeFileBytes(FileHandle file, const uint8_t* bytes, int count)
{
    std::string* contents = contentsOf(file);
    if (contents != nullptr) contents->append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count));
    return contents != nullptr;
}

bool flushFileToDisk(FileHandle) { return true; }

bool closeFile(FileHandle file)
{
    delete file;
    return true;
}

bool replaceFile(const char* from, const char* to)
{
    auto& files = memoryFiles();
    const auto found = files.find(from);
    if (found == files.end()) {
        errno = ENOENT;
        return false;
    }
    std::string contents = std::move(found->second);
    files.erase(found);
    files[to] = std::move(contents);
    return true;
}

void removeFile(const char* path) { memoryFiles().erase(path); }

std::string folderOf(const std::string&) { return "."; }

std::string programFolder() { return "."; }

const char* folderRefusal(const char*) { return nullptr; }

bool isTerminal(std::FILE*) { return false; }
