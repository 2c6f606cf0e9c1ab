#pragma once
// The file dialog for a file to open, on the common dialog GetOpenFileNameA.

#include <windows.h>

#include <string>

#include "platform/platform.h"

// As Platform::chooseFileToOpen, modal over `owner` (null: no owner).
bool chooseFileToOpenWithWin32(HWND owner, const char* caption, const char* folder, const FileType* types,
                               int typeCount, std::string& path);
