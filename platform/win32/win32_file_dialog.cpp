#include "platform/win32/win32_file_dialog.h"

#include <commdlg.h>

#include <vector>

namespace {
// Pairs of a type's shown name and its patterns, each ended by a zero, the
// list by a second zero: "S-record files (*.s19;*.srec)\0*.s19;*.srec\0\0".
std::string filterText(const FileType* types, int typeCount)
{
    std::string filter;
    for (int i = 0; i < typeCount; ++i) {
        filter += std::string(types[i].name) + " (" + types[i].patterns + ")";
        filter += '\0';
        filter += types[i].patterns;
        filter += '\0';
    }
    filter += '\0';
    return filter;
}
} // namespace

bool chooseFileToOpenWithWin32(HWND owner, const char* caption, const char* folder, const FileType* types,
                               int typeCount, std::string& path)
{
    const std::string filter = filterText(types, typeCount);
    // Room for a long path; a longer choice fails as a cancel does.
    std::vector<char> chosen(32768, '\0');
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = chosen.data();
    dialog.nMaxFile = static_cast<DWORD>(chosen.size());
    dialog.lpstrInitialDir = folder;
    dialog.lpstrTitle = caption;
    // The current directory stays where the program started: the upload
    // writes its file there.
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetOpenFileNameA(&dialog)) return false;
    path = chosen.data();
    return true;
}
