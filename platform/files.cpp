// The file layer's part that is the same on every system.
#include "platform/files.h"

#include <cerrno>
#include <cstring>
#include <random>

namespace {
// Tries this many names before giving up with EEXIST: with 36^6 names to
// draw from, only a folder full of them runs out.
constexpr int TemporaryNameAttempts = 100;
constexpr int TagLength = 6;
constexpr char TagCharacters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
} // namespace

const char* fileErrorText(int errorNumber)
{
    switch (errorNumber) {
    case FileIsFolder: return "not a regular file (a folder)";
    case FileIsFifo: return "not a regular file (a FIFO)";
    case FileIsDevice: return "not a regular file (a device)";
    case FileIsSocket: return "not a regular file (a socket)";
    default: return std::strerror(errorNumber);
    }
}

FileHandle createTemporaryFileBeside(const char* target, std::string& path)
{
    // Seeded once: the system's entropy is slow to reach, and the names need
    // only differ, which the exclusive create checks.
    static std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof TagCharacters) - 2);
    for (int attempt = 0; attempt < TemporaryNameAttempts; ++attempt) {
        std::string tag(TagLength, ' ');
        for (char& c : tag) c = TagCharacters[pick(random)];
        path = std::string(target) + "." + tag + ".part";
        const FileHandle file = createNewFile(path.c_str());
        if (file != NoFile || errno != EEXIST) return file;
    }
    return NoFile;
}
