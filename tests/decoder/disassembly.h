#pragma once
// `harnox disasm` run in the test's process: its status and what it printed.

#include <string>

struct SymbolTable;

struct DisasmResult {
    int status;
    std::string out;
    std::string err;
};

DisasmResult disassemble(const std::string& path, const char* base, const SymbolTable* symbols = nullptr);
