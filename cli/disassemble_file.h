#pragma once
// `harnox disasm FILE [--base ADDRESS] [--symbols ELF]`: the instructions of
// a raw binary, S-record or ELF file, one line each, without a target.

#include <cstdio>

struct SymbolTable;

// A file that starts as an S-record or an ELF file is read as one (its runs
// of bytes each from their own address); any other as raw bytes from
// `baseText`, the address in hexadecimal with or without "0x", or PP:AAAA
// for bytes of a flash page (null means 0).
// With `symbols`, each place gets a label line and the addresses that
// symbols name are named. Returns the exit status: 0, or 2 after a message
// on `err` when the file cannot be read or the address is bad.
int disassembleFile(const char* path, const char* baseText, std::FILE* out, std::FILE* err,
                    const SymbolTable* symbols = nullptr);
