// The file layer on Win32 handles: ReadFile and WriteFile never translate
// bytes, so every file is binary.
#include "platform/files.h"

#include <io.h>
#include <windows.h>

#include "platform/win32_error.h"

struct OpenedFile {
    HANDLE handle;
};

namespace {
FileHandle openWith(const char* path, DWORD access, DWORD share, DWORD disposition)
{
    const HANDLE handle =
        CreateFileA(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    return handle == INVALID_HANDLE_VALUE ? NoFile : new OpenedFile{handle};
}

bool isSeparator(char c) { return c == '\\' || c == '/'; }
} // namespace

FileHandle openFileForReading(const char* path)
{
    return openWith(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING);
}

FileHandle createFileForWriting(const char* path)
{
    return openWith(path, GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS);
}

int readFileBytes(FileHandle file, uint8_t* bytes, int capacity)
{
    DWORD read = 0;
    if (!ReadFile(file->handle, bytes, static_cast<DWORD>(capacity), &read, nullptr)) return -1;
    return static_cast<int>(read);
}

bool writeFileBytes(FileHandle file, const uint8_t* bytes, int count)
{
    while (count > 0) {
        DWORD written = 0;
        if (!WriteFile(file->handle, bytes, static_cast<DWORD>(count), &written, nullptr) || written == 0) {
            return false;
        }
        bytes += written;
        count -= static_cast<int>(written);
    }
    return true;
}

bool flushFileToDisk(FileHandle file) { return FlushFileBuffers(file->handle) != 0; }

bool closeFile(FileHandle file)
{
    const bool closed = CloseHandle(file->handle) != 0;
    delete file;
    return closed;
}

bool replaceFile(const char* from, const char* to)
{
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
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
