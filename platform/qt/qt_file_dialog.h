#pragma once
// The file dialog for a file to open, on Qt's QFileDialog.

#include <QWidget>
#include <string>

#include "platform/platform.h"

// As Platform::chooseFileToOpen, modal over `owner` (null: no owner).
bool chooseFileToOpenWithQt(QWidget* owner, const char* caption, const char* folder, const FileType* types,
                            int typeCount, std::string& path);
