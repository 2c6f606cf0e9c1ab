#pragma once
// The text of a source file that a line table names, looked for beside the
// ELF file first, then where the line table says.

#include <cstdint>
#include <string>
#include <vector>

struct SourceFile;
struct SymbolTable;

// No source of a program for a 64 KiB chip comes near this; a larger file is
// left unread rather than held in memory.
constexpr int64_t MaxSourceFileBytes = int64_t{16} << 20;

// The file's lines without their line ends into `source.lines`, from the
// first place that holds a regular file; none when neither does. A file
// larger than MaxSourceFileBytes is left unread, and its place goes into
// `source.tooLarge`. `elfFolder` is the folder of the ELF file.
void readSourceFile(const std::string& elfFolder, SourceFile& source);

// "big.s: a source file larger than 16 MiB, left unread (its lines show no
// text)", once for each file of the table left unread.
std::vector<std::string> unreadSourceTexts(const SymbolTable& table);
