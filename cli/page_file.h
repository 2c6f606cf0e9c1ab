#pragma once
// The file `harnox read` writes from the flash pages it read: banked S2
// records (an S0 header naming the pages, runs of erased bytes left out, an
// S8 end), which `program` and `verify` take back, or a binary of 16 KiB a
// page in page order.

#include <cstdint>
#include <string>
#include <vector>

constexpr int PageFilePageBytes = 0x4000;
constexpr uint8_t ErasedFlashByte = 0xFF;

// One page as read: `size` bytes from offset 8000, the rest of the page
// (the monitor's own region, for page 3F) not read.
struct PageContents {
    uint8_t page = 0;
    int size = 0;
    std::vector<uint8_t> bytes;
};

enum class PageFileFormat : uint8_t { SRecords, Binary };

// The whole file. In the binary a page's bytes that were not read are erased
// bytes, so each page keeps its 16 KiB.
std::string pageFileContents(const std::vector<PageContents>& pages, PageFileFormat format);
