// The file layer on Win32 handles: ReadFile and WriteFile never translate
// bytes, so every file is binary.
#include "platform/files.h"

#include <cerrno>
#include <io.h>
#include <windows.h>

#include "platform/win32_error.h"

struct OpenedFile {
    HANDLE handle;
};

namespace {
struct ErrorNumber {
    DWORD win32;
    int errnoValue;
};

constexpr ErrorNumber errorNumbers[] = {
    {ERROR_FILE_NOT_FOUND, ENOENT},     {ERROR_PATH_NOT_FOUND, ENOENT},   {ERROR_INVALID_NAME, ENOENT},
    {ERROR_ACCESS_DENIED, EACCES},      {ERROR_SHARING_VIOLATION, EACCES}, {ERROR_LOCK_VIOLATION, EACCES},
    {ERROR_WRITE_PROTECT, EROFS},       {ERROR_DISK_FULL, ENOSPC},        {ERROR_HANDLE_DISK_FULL, ENOSPC},
    {ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG}, {ERROR_ALREADY_EXISTS, EEXIST}, {ERROR_FILE_EXISTS, EEXIST},
};

// Puts the last Win32 error into errno as the number that says the same,
// EIO for the rest; false, for the caller to return.
bool failed()
{
    const DWORD error = GetLastError();
    errno = EIO;
    for (const ErrorNumber& number : errorNumbers) {
        if (number.win32 == error) errno = number.errnoValue;
    }
    return false;
}

FileHandle openWith(const char* path, DWORD access, DWORD share, DWORD disposition)
{
    const HANDLE handle =
        CreateFileA(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        failed();
        return NoFile;
    }
    return new OpenedFile{handle};
}

bool isSeparator(char c) { return c == '\\' || c == '/'; }
} // namespace

FileHandle openFileForReading(const char* path)
{
    const FileHandle file =
        openWith(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING);
    if (file == NoFile) {
        // A folder cannot be opened as a file; say what it is.
        const DWORD attributes = GetFileAttributesA(path);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) errno = FileIsFolder;
        return NoFile;
    }
    // A pipe's or a device's reads would wait for a writer or never end.
    const DWORD type = GetFileType(file->handle);
    if (type == FILE_TYPE_DISK) return file;
    closeFile(file);
    errno = type == FILE_TYPE_PIPE ? FileIsFifo : FileIsDevice;
    return NoFile;
}

FileHandle createNewFile(const char* path)
{
    // CREATE_NEW fails at anything already there, a link included.
    return openWith(path, GENERIC_WRITE, FILE_SHARE_READ, CREATE_NEW);
}

int readFileBytes(FileHandle file, uint8_t* bytes, int capacity)
{
    DWORD read = 0;
    if (!ReadFile(file->handle, bytes, static_cast<DWORD>(capacity), &read, nullptr)) {
        failed();
        return -1;
    }
    return static_cast<int>(read);
}

int64_t fileSize(FileHandle file)
{
    LARGE_INTEGER size;
    if (GetFileSizeEx(file->handle, &size)) return size.QuadPart;
    failed();
    return -1;
}

bool writeFileBytes(FileHandle file, const uint8_t* bytes, int count)
{
    while (count > 0) {
        DWORD written = 0;
        if (!WriteFile(file->handle, bytes, static_cast<DWORD>(count), &written, nullptr)) return failed();
        if (written == 0) {
            errno = EIO;
            return false;
        }
        bytes += written;
        count -= static_cast<int>(written);
    }
    return true;
}

bool flushFileToDisk(FileHandle file) { return FlushFileBuffers(file->handle) != 0 || failed(); }

bool closeFile(FileHandle file)
{
    const bool closed = CloseHandle(file->handle) != 0 || failed();
    delete file;
    return closed;
}

bool replaceFile(const char* from, const char* to)
{
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0 || failed();
}

void removeFile(const char* path) { DeleteFileA(path); }

std::string folderOf(const std::string& path)
{
    // "C:name" lies in the current folder of drive C:, "C:\name" in its root.
    const size_t root = path.size() >= 2 && path[1] == ':' ? 2 : 0;
    size_t slash = std::string::npos;
    for (size_t i = root; i < path.size(); ++i) {
        if (isSeparator(path[i])) slash = i;
    }
    if (slash == std::string::npos) return root == 2 ? path.substr(0, 2) : ".";
    return slash == root ? path.substr(0, root + 1) : path.substr(0, slash);
}

std::string programFolder()
{
    char self[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, self, sizeof self);
    return n > 0 && n < sizeof self ? folderOf(std::string(self, n)) : ".";
}

const char* folderRefusal(const char* folder)
{
    // Access rights decide, not attributes: try to make a file there.
    char probe[MAX_PATH];
    if (GetTempFileNameA(folder, "hx", 0, probe) == 0) return win32ErrorText(GetLastError());
    DeleteFileA(probe);
    return nullptr;
}

bool isTerminal(std::FILE* stream)
{
    DWORD mode = 0;
    return GetConsoleMode(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))), &mode) != 0;
}
