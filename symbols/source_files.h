#pragma once
// The text of a source file that a line table names, looked for beside the
// ELF file first, then where the line table says.

#include <string>
#include <vector>

// The file's lines without their line ends; empty when neither place holds
// a readable file. `elfFolder` is the folder of the ELF file.
std::vector<std::string> readSourceFile(const std::string& elfFolder, const std::string& path);
