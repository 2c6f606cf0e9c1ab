// The S-record loader on any file. A rejected file leaves an empty image and
// names a line within the file; an accepted one holds exactly the bytes of
// its S1 records up to S9, as a plain reading of its lines finds them.
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "flash/flash_image.h"
#include "flash/srecord_loader.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/scratch_folder.h"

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
std::vector<uint16_t> expectedCells(const std::vector<std::string>& lines)
{
    std::vector<uint16_t> cells(FlashCellCount, 0);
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
    return cells;
}

void writeInput(const std::string& path, const uint8_t* data, size_t size)
{
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    FUZZ_CHECK(descriptor >= 0);
    FUZZ_CHECK(::write(descriptor, data, size) == static_cast<ssize_t>(size));
    ::close(descriptor);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = scratchFolder() + "/input.s19";
    static const auto image = std::make_unique<FlashImage>();
    writeInput(path, data, size);
    // What an earlier load left, and a walk under way.
    for (int32_t cell = 0; cell < FlashCellCount; cell += 7) image->cells[cell] = PresentCell | 0x5A;
    image->programmingCursor = 0x1234;
    image->programmingPage = 0x3F;

    SRecordError error{};
    const bool accepted = loadSRecords(path.c_str(), *image, error);
    const std::vector<std::string> lines = linesOf(data, size);
    if (!accepted) {
        for (uint16_t cell : image->cells) FUZZ_CHECK(!isPresent(cell));
        FUZZ_CHECK(error.fault != SRecordFault::None && error.fault != SRecordFault::CannotOpen);
        FUZZ_CHECK(error.line >= 1 && error.line <= static_cast<int64_t>(lines.size()));
        FUZZ_CHECK(image->programmingCursor == 0x1234 && image->programmingPage == 0x3F);
        char text[512];
        describeSRecordError("input.s19", error, text, sizeof text);
        for (const char* c = text; *c != '\0'; ++c) FUZZ_CHECK(static_cast<unsigned char>(*c) >= 0x20);
        return 0;
    }
    FUZZ_CHECK(error.fault == SRecordFault::None);
    FUZZ_CHECK(image->programmingCursor == 0 && image->programmingPage == 0);
    const std::vector<uint16_t> cells = expectedCells(lines);
    FUZZ_CHECK(std::memcmp(cells.data(), image->cells, sizeof image->cells) == 0);
    return 0;
}
