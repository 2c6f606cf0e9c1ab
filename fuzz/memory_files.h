#pragma once
// The file layer kept in memory, linked in place of the system's backend so
// that a fuzz target reads and writes files without the disk: one flat
// folder, ".", where a file is a named string of bytes, a write lands in it
// at once, and a rename moves it.
// Every function of platform/files.h that a backend defines is defined
// here, so the system's backend is never linked beside it.

#include <map>
#include <string>

#include "platform/files.h"

// The files there are, by path.
std::map<std::string, std::string>& memoryFiles();
