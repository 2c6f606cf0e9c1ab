/*
 * Captures what disassembleFile writes to its two output streams in temporary files, then reads
 * each one back into a string beside the returned status.
 */
#include "tests/decoder/disassembly.h"

#include <cstdio>

#include "cli/disassemble_file.h"

namespace {
std::string readAll(std::FILE* file)
{
    // Writing left the position at the end, so without this the read would return nothing.
    std::rewind(file);
    std::string text;
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, n);
    std::fclose(file);
    return text;
}
} // namespace

DisasmResult disassemble(const std::string& path, const char* base, const SymbolTable* symbols)
{
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int status = disassembleFile(path.c_str(), base, out, err, symbols);
    return {status, readAll(out), readAll(err)};
}
