// The S-record loader on any file's contents, loaded from memory. A rejected
// file leaves an empty image and names a line within the file; an accepted
// one holds exactly the bytes of its S1 records up to S9, as a plain reading
// of its lines finds them.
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

// The cells an accepted file sets: each S1 record's data bytes, the later
// record winning, up to the first S9.
void expectCells(const std::vector<std::string>& lines, uint16_t* cells)
{
    std::memset(cells, 0, FlashCellCount * sizeof *cells);
    for (const std::string& line : lines) {
        if (line.empty()) continue;
        if (line[1] == '9') break;
        if (line[1] != '1') continue;
        const unsigned count = pairAt(line, 2);
        const unsigned address = pairAt(line, 4) << 8 | pairAt(line, 6);
        for (unsigned k = 0; k + 3 < count; ++k) {
            cells[(address + k) & 0xFFFF] = static_cast<uint16_t>(PresentCell | pairAt(line, 8 + 2 * k));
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
