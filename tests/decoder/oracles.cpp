/*
 * Runs the two reference disassemblers and brings their output into a form that the tests can
 * index by offset. The objdump side writes the code to a file, runs the program once through a
 * pipe and parses its listing. The capstone side keeps one handle and one instruction buffer,
 * which each decode call fills anew.
 */
#include "tests/decoder/oracles.h"

#include <cstdio>
#include <fstream>
#include <algorithm>
#include <cctype>
#include <cstring>

std::vector<OracleInstruction> objdumpInstructions(const std::vector<uint8_t>& code,
                                                   const std::filesystem::path& dir)
{
    const std::filesystem::path file = dir / "oracle-input.bin";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // objdump opens it.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(code.data()), static_cast<std::streamsize>(code.size()));
    // -z: runs of zero bytes are instructions too; --insn-width keeps every
    // instruction on one line.
    const std::string command = "m68hc11-objdump -b binary -m m68hc12 -D -z --insn-width=8 '" +
                                file.string() + "' 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return {};
    std::vector<OracleInstruction> result(code.size());
    char line[512];
    bool any = false;
    // "   1c:\t86 12                   \tldaa\t#0x12"
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        char* end;
        const size_t address = std::strtoul(line, &end, 16);
        // Skips headers and error messages, which have no hex number followed by a colon and a
        // tab.
        if (end == line || std::strncmp(end, ":\t", 2) != 0 || address >= result.size()) continue;
        char* bytes = end + 2;
        char* textStart = std::strchr(bytes, '\t');
        if (textStart == nullptr) continue;
        int length = 0;
        for (char* p = bytes; p + 2 < textStart && std::isxdigit(static_cast<unsigned char>(*p)); p += 3) {
            ++length;
        }
        std::string text(textStart + 1);
        if (!text.empty() && text.back() == '\n') text.pop_back();
        result[address] = {length, text};
        any = true;
    }
    const int status = pclose(pipe);
    // popen succeeds even if the program is not found; the shell's exit status then tells.
    if (status != 0 || !any) return {};
    return result;
}

Capstone::Capstone()
{
    cs_open(CS_ARCH_M680X, static_cast<cs_mode>(CS_MODE_M680X_CPU12), &handle_);
    // Must come before cs_malloc, which allocates the detail only if this option is on.
    cs_option(handle_, CS_OPT_DETAIL, CS_OPT_ON);
    insn_ = cs_malloc(handle_);
}

Capstone::~Capstone()
{
    cs_free(insn_, 1);
    cs_close(&handle_);
}

const cs_insn& Capstone::decode(const std::vector<uint8_t>& code, size_t offset, uint64_t address)
{
    // cs_disasm_iter advances the pointer, size and address it is given, so it gets local copies.
    const uint8_t* bytes = code.data() + offset;
    // This capstone keeps the size in 16 bits: give it no more than an
    // instruction needs.
    size_t size = std::min<size_t>(code.size() - offset, 16);
    if (!cs_disasm_iter(handle_, &bytes, &size, &address, insn_)) {
        insn_->id = M680X_INS_INVLD;
        insn_->size = 1;
    }
    return *insn_;
}
