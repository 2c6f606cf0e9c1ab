// The file `harnox read` writes, read by srec_cat: its records hold the
// pages' bytes at their banked addresses, the erased runs left out, and the
// binary keeps 16 KiB a page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "cli/page_file.h"
#include "tests/support/temp_dir.h"

namespace {
std::string fileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Page 3D with runs of erased bytes of every length at every place of a
// record, and page 3F read up to the monitor's region.
std::vector<PageContents> pages()
{
    PageContents parameters{0x3D, PageFilePageBytes, std::vector<uint8_t>(PageFilePageBytes, ErasedFlashByte)};
    for (int i = 0; i < 0x400; ++i) {
        if ((i * 5) % 11 > 3) parameters.bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 3 + 1);
    }
    parameters.bytes[PageFilePageBytes - 1] = 0x00;
    PageContents high{0x3F, 0x3800, std::vector<uint8_t>(0x3800, 0x5A)};
    return {parameters, high};
}

TEST(PageFile, RecordsAndBinaryHoldThePagesAsSrecCatReadsThem)
{
    TempDir scratch;
    const std::string folder = scratch.path().string();
    const std::vector<PageContents> read = pages();
    const std::string records = pageFileContents(read, PageFileFormat::SRecords);
    std::ofstream(folder + "/pages.s19", std::ios::binary) << records;
    EXPECT_EQ(records.rfind("S804000000FB\r\n"), records.size() - 14);
    EXPECT_EQ(records.find("S2"), records.find("\r\n") + 2) << "the header comes first";

    // Each page as a binary of its window, the bytes left out filled as erased.
    for (const PageContents& page : read) {
        const std::string window = std::to_string(page.page * 0x10000 + 0x8000);
        const std::string end = std::to_string(page.page * 0x10000 + 0x8000 + page.size);
        const std::string command = "cd " + folder + " && srec_cat pages.s19 -crop " + window + " " + end +
                                    " -fill 0xFF " + window + " " + end + " -offset -" + window +
                                    " -o page.bin -binary";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        EXPECT_EQ(fileText(folder + "/page.bin"), std::string(page.bytes.begin(), page.bytes.end()))
            << std::hex << int{page.page};
    }
    const std::string header = "cd " + folder + " && srec_info pages.s19 > info.txt";
    ASSERT_EQ(std::system(header.c_str()), 0);
    EXPECT_NE(fileText(folder + "/info.txt").find("Header: \"pages 3D 3F\""), std::string::npos);

    const std::string binary = pageFileContents(read, PageFileFormat::Binary);
    ASSERT_EQ(binary.size(), 2u * PageFilePageBytes);
    EXPECT_EQ(binary.substr(0, 0x4000), std::string(read[0].bytes.begin(), read[0].bytes.end()));
    EXPECT_EQ(binary.substr(0x4000, 0x3800), std::string(0x3800, 0x5A));
    EXPECT_EQ(binary.substr(0x7800), std::string(0x800, '\xFF'));
}
} // namespace
