#pragma once
// `harnox disasm FILE [--base ADDRESS]`: the instructions of a raw binary or
// S-record file, one line each, without a target.

#include <cstdio>

// A file that starts as an S-record is read as one (its runs of bytes each
// from their own address); any other as raw bytes from `baseText`, the
// address in hexadecimal with or without "0x" (null means 0). Returns the exit status: 0, or 2 after a
// message on `err` when the file cannot be read or the address is bad.
int disassembleFile(const char* path, const char* baseText, std::FILE* out, std::FILE* err);
