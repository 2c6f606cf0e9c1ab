#pragma once
// `harnox disasm FILE [--base ADDRESS]`: the instructions of a raw binary file,
// one line each, without a target.

#include <cstdio>

// `baseText` is the address of the file's first byte in hexadecimal, with or
// without "0x"; null means 0. Returns the exit status: 0, or 2 after a
// message on `err` when the file cannot be read or the address is bad.
int disassembleFile(const char* path, const char* baseText, std::FILE* out, std::FILE* err);
