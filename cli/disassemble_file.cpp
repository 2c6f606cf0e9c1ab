#include "cli/disassemble_file.h"

#include <cerrno>

#include "cli/banked_address.h"

#include "decoder/instruction_decoder.h"
#include "decoder/instruction_printer.h"
#include "flash/flash_image.h"
#include "flash/program_file.h"
#include "platform/files.h"
#include "symbols/elf_error.h"
#include "views/symbolic_names.h"

namespace {
constexpr int ByteColumnWidth = 18;

// Address, bytes and text of one instruction, complete or cut off; with
// symbols, a label line before it for each place at its address and the
// names of what it refers to after its text.
void printLine(std::FILE* out, const BankedAddress& at, const Instruction& instruction, const SymbolTable* symbols)
{
    const uint16_t address = at.address;
    char text[InstructionTextSize];
    printInstruction(instruction, text, InstructionTextSize);
    std::string names;
    if (symbols != nullptr) {
        for (const Symbol* label : labelsAt(*symbols, static_cast<uint16_t>(address))) {
            std::fprintf(out, "%s:\n", label->name.c_str());
        }
        names = operandNames(instruction, static_cast<uint16_t>(address), *symbols);
    }
    char addressText[8];
    formatBankedAddress(at, addressText);
    std::fprintf(out, "%s  ", addressText);
    for (int i = 0; i < instruction.length; ++i) {
        std::fprintf(out, "%02X ", instruction.bytes[i]);
    }
    std::fprintf(out, "%*s %s%s\n", ByteColumnWidth - 3 * instruction.length, "", text, names.c_str());
}

// Decodes a stream of bytes that starts at `at`, one line an instruction.
// Banked, the stream goes on at the next page's window past BFFF, as the
// pages follow each other in a binary that `harnox read` writes.
struct Listing {
    std::FILE* out;
    BankedAddress at;
    const SymbolTable* symbols;
    InstructionDecoder decoder{};
    int continuing = 0;

    void feed(uint8_t byte)
    {
        continuing = decodeByte(decoder, byte, continuing);
        if (continuing != 0) return;
        printLine(out, at, decoder.instruction, symbols);
        const uint32_t next = at.address + decoder.instruction.length;
        if (at.page != 0 && next > PageWindowEnd) {
            at = {static_cast<uint16_t>(next - (PageWindowEnd + 1 - PageWindowStart)),
                  static_cast<uint8_t>(at.page + 1)};
        } else {
            at.address = static_cast<uint16_t>(next);
        }
    }

    // An instruction cut off by the end of its bytes keeps the bytes it has.
    void finish()
    {
        if (continuing != 0) printLine(out, at, decoder.instruction, symbols);
        continuing = 0;
    }
};

// Each run of present cells of an S-record or ELF file, from its first
// address; page 3D's named by its page.
int disassembleImage(const char* path, const SymbolTable* symbols, std::FILE* out, std::FILE* err)
{
    static FlashImage image;
    ProgramFileError error;
    if (!loadProgramFile(path, image, error, true)) {
        char text[256];
        describeProgramFileError(path, error, text, sizeof text);
        std::fprintf(err, "harnox disasm: %s\n", text);
        return 2;
    }
    bool first = true;
    // The 16-bit address space as the CPU sees it, then page 3D by its page.
    const CellRange spaces[] = {{0, FlashCellCount}, pageCells(ParameterBlockPage)};
    for (const CellRange& space : spaces) {
        for (int32_t cell = nextPresentCell(image, space.first, space.end); cell < space.end;
             cell = nextPresentCell(image, cell, space.end)) {
            if (!first) std::fputc('\n', out);
            first = false;
            const BankedAddress at{boardAddressOfCell(cell), cell < FlashCellCount ? uint8_t{0} : ParameterBlockPage};
            Listing listing{out, at, symbols};
            for (; cell < space.end && isPresent(image.cells[cell]); ++cell) listing.feed(cellValue(image.cells[cell]));
            listing.finish();
        }
    }
    return 0;
}
} // namespace

int disassembleFile(const char* path, const char* baseText, std::FILE* out, std::FILE* err,
                    const SymbolTable* symbols)
{
    BankedAddress base;
    if (baseText != nullptr && !parseBankedAddress(baseText, base)) {
        std::fprintf(err,
                     "harnox disasm: bad address \"%s\" (expected up to four hex digits, or PP:AAAA with page 3C "
                     "to 3F and address 8000 to BFFF)\n",
                     baseText);
        return 2;
    }
    if (looksLikeSRecordFile(path) || looksLikeElfFile(path)) return disassembleImage(path, symbols, out, err);

    // A file's faults in the words of the S-record and ELF readers.
    const FileHandle file = openFileForReading(path);
    if (file == NoFile) {
        std::fprintf(err, "harnox disasm: %s: the file cannot be opened: %s.\n", path, fileErrorText(errno));
        return 2;
    }
    Listing listing{out, base, symbols};
    uint8_t chunk[4096];
    int n;
    while ((n = readFileBytes(file, chunk, sizeof chunk)) > 0) {
        for (int i = 0; i < n; ++i) listing.feed(chunk[i]);
    }
    const int readError = errno;
    closeFile(file);
    if (n < 0) {
        std::fprintf(err, "harnox disasm: %s: the file cannot be read: %s.\n", path, fileErrorText(readError));
        return 2;
    }
    listing.finish();
    return 0;
}
