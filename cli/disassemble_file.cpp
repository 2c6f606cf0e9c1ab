#include "cli/disassemble_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "decoder/instruction_decoder.h"

namespace {
constexpr int ByteColumnWidth = 18;

// Parses one to four hexadecimal digits, optionally after "0x".
bool parseAddress(const char* text, unsigned& address)
{
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text += 2;
    }
    const size_t digits = std::strlen(text);
    if (digits == 0 || digits > 4 || std::strspn(text, "0123456789abcdefABCDEF") != digits) {
        return false;
    }
    address = static_cast<unsigned>(std::strtoul(text, nullptr, 16));
    return true;
}

void printInstruction(std::FILE* out, unsigned address, const InstructionDecoder& decoder)
{
    std::fprintf(out, "%04X  ", address & 0xFFFF);
    for (int i = 0; i < decoder.instructionLength; ++i) {
        std::fprintf(out, "%02X ", decoder.instructionBytes[i]);
    }
    std::fprintf(out, "%*s %s\n", ByteColumnWidth - 3 * decoder.instructionLength, "",
                 decoder.instructionText);
}
} // namespace

int disassembleFile(const char* path, const char* baseText, std::FILE* out, std::FILE* err)
{
    unsigned address = 0;
    if (baseText != nullptr && !parseAddress(baseText, address)) {
        std::fprintf(err, "harnox disasm: bad address \"%s\" (expected up to four hex digits)\n",
                     baseText);
        return 2;
    }
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        std::fprintf(err, "harnox disasm: cannot open %s: %s\n", path, std::strerror(errno));
        return 2;
    }
    InstructionDecoder decoder{};
    int continuing = 0;
    int byte;
    while ((byte = std::getc(file)) != EOF) {
        continuing = decodeByte(decoder, static_cast<uint8_t>(byte), continuing);
        if (continuing == 0) {
            printInstruction(out, address, decoder);
            address += decoder.instructionLength;
        }
    }
    const bool readFailed = std::ferror(file) != 0;
    const int readError = errno;
    std::fclose(file);
    if (readFailed) {
        std::fprintf(err, "harnox disasm: cannot read %s: %s\n", path, std::strerror(readError));
        return 2;
    }
    // An instruction cut off by the end of the file keeps the bytes it has.
    if (continuing != 0) {
        printInstruction(out, address, decoder);
    }
    return 0;
}
