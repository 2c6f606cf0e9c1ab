// The S-record loader on any file's contents, loaded from memory. A rejected
// file leaves an empty image and names a line within the file; an accepted
// one holds exactly the bytes of its S1, S2 and S3 records, as a plain
// reading of its lines finds them, each banked or linear address in its
// page: none of them after an S7, S8 or S9, no cell given two values, and
// none in the register block or the monitor's code.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "flash/flash_image.h"
#include "flash/srecord_loader.h"
#include "fuzz/fuzz_check.h"

namespace {
// The file's lines, split at CR LF, LF and CR, trailing blanks removed.
std::vector<std::string> linesOf(const uint8_t* data, size_t size)
{
    std::vector<std::string> lines;
    std::string line;
    bool open = false;
    for (size_t i = 0; i < size; ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            open = false;
            if (c == '\r' && i + 1 < size && data[i + 1] == '\n') ++i;
            continue;
        }
        line += c;
        open = true;
    }
    if (open) lines.push_back(line);
    for (std::string& text : lines) {
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    }
    return lines;
}

unsigned pairAt(const std::string& text, size_t at) { return static_cast<unsigned>(std::stoul(text.substr(at, 2), nullptr, 16)); }

// The cell of a byte's address: 16 bits as it is, else the page's cells
// (3C at 8000, 3D after FFFF, 3E at 4000, 3F at C000) at the offset, the page
// and offset taken from a banked or a linear address.
int32_t cellOf(uint32_t address)
{
    if (address < 0x10000) return static_cast<int32_t>(address);
    constexpr int32_t pageStart[] = {0x8000, 0x10000, 0x4000, 0xC000};
    const bool linear = address < 0x100000;
    const uint32_t page = linear ? address >> 14 : address >> 16;
    const uint32_t offset = linear ? address & 0x3FFF : (address & 0xFFFF) - 0x8000;
    return pageStart[page - 0x3C] + static_cast<int32_t>(offset);
}

// The cells an accepted file sets: each data record's bytes, every one of
// them the only value its cell is given, none in the register block or the
// monitor's code; no data record after the first S7, S8 or S9.
void expectCells(const std::vector<std::string>& lines, uint16_t* cells)
{
    std::memset(cells, 0, ImageCellCount * sizeof *cells);
    bool ended = false;
    for (const std::string& line : lines) {
        if (line.empty()) continue;
        if (line[1] >= '7' && line[1] <= '9') ended = true;
        if (line[1] < '1' || line[1] > '3') continue;
        FUZZ_CHECK(!ended);
        const unsigned addressBytes = static_cast<unsigned>(line[1] - '0') + 1;
        const unsigned count = pairAt(line, 2);
        uint32_t address = 0;
        for (unsigned k = 0; k < addressBytes; ++k) address = address << 8 | pairAt(line, 4 + 2 * k);
        for (unsigned k = 0; k + addressBytes + 1 < count; ++k) {
            const int32_t cell = cellOf(address + k);
            FUZZ_CHECK(cell >= 0x0400 && (cell < 0xF800 || cell >= 0x10000));
            const auto value = static_cast<uint16_t>(PresentCell | pairAt(line, 4 + 2 * (addressBytes + k)));
            FUZZ_CHECK(cells[cell] == 0 || cells[cell] == value);
            cells[cell] = value;
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const auto image = std::make_unique<FlashImage>();
    static const auto empty = std::make_unique<FlashImage>();
    static const auto expected = std::make_unique<FlashImage>();
    // What an earlier load left in every cell, and a walk under way.
    std::memset(image->cells, 0xA5, sizeof image->cells);
    image->programmingCursor = 0x1234;
    image->programmingPage = 0x3F;

    SRecordError error{};
    const bool accepted = loadSRecordBytes(data, size, *image, error);
    const std::vector<std::string> lines = linesOf(data, size);
    if (!accepted) {
        FUZZ_CHECK(std::memcmp(image->cells, empty->cells, sizeof image->cells) == 0);
        FUZZ_CHECK(error.fault != SRecordFault::None && error.fault != SRecordFault::CannotOpen &&
                   error.fault != SRecordFault::CannotRead);
        FUZZ_CHECK(error.line >= 1 && error.line <= static_cast<int64_t>(lines.size()));
        FUZZ_CHECK(image->programmingCursor == 0x1234 && image->programmingPage == 0x3F);
        char text[512];
        describeSRecordError("input.s19", error, text, sizeof text);
        for (const char* c = text; *c != '\0'; ++c) FUZZ_CHECK(static_cast<unsigned char>(*c) >= 0x20);
        return 0;
    }
    FUZZ_CHECK(error.fault == SRecordFault::None);
    FUZZ_CHECK(image->programmingCursor == 0 && image->programmingPage == 0);
    expectCells(lines, expected->cells);
    FUZZ_CHECK(std::memcmp(expected->cells, image->cells, sizeof image->cells) == 0);
    return 0;
}
