// `harnox disasm` by pages: a raw file from --base PP:AAAA goes on at the next
// page's 8000 past BFFF, as the pages follow each other in a binary that
// `read` writes, and page 3D of an S-record file (srec_cat's banked S2
// records) is listed by its page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/decoder/disassembly.h"
#include "tests/support/temp_dir.h"

namespace {
TEST(BankedDisasm, RawBytesFromAPageGoOnIntoTheNext)
{
    TempDir scratch;
    const std::string path = (scratch.path() / "pages.bin").string();
    std::ofstream(path, std::ios::binary) << "\xA7\xCC\x12\x34\xA7";
    const DisasmResult r = disassemble(path, "3C:BFFC");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "3C:BFFC  A7                 NOP \n"
              "3C:BFFD  CC 12 34           LDD #1234\n"
              "3D:8000  A7                 NOP \n");
    EXPECT_EQ(disassemble(path, "3D:C000").status, 2);
}

TEST(BankedDisasm, TheParameterBlockOfAnSRecordFileByItsPage)
{
    TempDir scratch;
    const std::string folder = scratch.path().string();
    std::ofstream(folder + "/code.bin", std::ios::binary) << "\x86\x12\xA7";
    const std::string command = "cd " + folder +
                                " && srec_cat code.bin -binary -offset 0x3D8100 code.bin -binary -offset 0x4000 "
                                "-address-length=3 -o code.s19";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const DisasmResult r = disassemble(folder + "/code.s19", nullptr);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "4000  86 12              LDAA #12\n"
              "4002  A7                 NOP \n"
              "\n"
              "3D:8100  86 12              LDAA #12\n"
              "3D:8102  A7                 NOP \n");
}
} // namespace
