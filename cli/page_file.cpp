#include "cli/page_file.h"

#include <cstdio>

#include "cli/banked_address.h"

namespace {
// Data bytes a record carries at the most; records start at multiples of it.
constexpr int RecordBytes = 32;

void appendRecord(std::string& file, char type, uint32_t address, int addressBytes, const uint8_t* data,
                  int count)
{
    const int length = addressBytes + count + 1;
    char text[16];
    std::snprintf(text, sizeof text, "S%c%02X", type, length);
    file += text;
    unsigned sum = static_cast<unsigned>(length);
    const auto appendByte = [&](uint8_t byte) {
        std::snprintf(text, sizeof text, "%02X", byte);
        file += text;
        sum += byte;
    };
    for (int i = addressBytes - 1; i >= 0; --i) appendByte(static_cast<uint8_t>(address >> (8 * i)));
    for (int i = 0; i < count; ++i) appendByte(data[i]);
    std::snprintf(text, sizeof text, "%02X\r\n", ~sum & 0xFF);
    file += text;
}

std::string banked(const std::vector<PageContents>& pages)
{
    std::string header = "pages";
    for (const PageContents& page : pages) {
        char name[8];
        std::snprintf(name, sizeof name, " %02X", page.page);
        header += name;
    }
    std::string file;
    appendRecord(file, '0', 0, 2, reinterpret_cast<const uint8_t*>(header.data()), static_cast<int>(header.size()));
    for (const PageContents& page : pages) {
        for (int slot = 0; slot < page.size; slot += RecordBytes) {
            int first = slot;
            int end = slot + RecordBytes < page.size ? slot + RecordBytes : page.size;
            while (first < end && page.bytes[first] == ErasedFlashByte) ++first;
            while (end > first && page.bytes[end - 1] == ErasedFlashByte) --end;
            if (first == end) continue;
            const uint32_t address = static_cast<uint32_t>(page.page) << 16 | (PageWindowStart + first);
            appendRecord(file, '2', address, 3, &page.bytes[first], end - first);
        }
    }
    appendRecord(file, '8', 0, 3, nullptr, 0);
    return file;
}
} // namespace

std::string pageFileContents(const std::vector<PageContents>& pages, PageFileFormat format)
{
    if (format == PageFileFormat::SRecords) return banked(pages);
    std::string file;
    for (const PageContents& page : pages) {
        file.append(reinterpret_cast<const char*>(page.bytes.data()), static_cast<size_t>(page.size));
        file.append(static_cast<size_t>(PageFilePageBytes - page.size), static_cast<char>(ErasedFlashByte));
    }
    return file;
}
