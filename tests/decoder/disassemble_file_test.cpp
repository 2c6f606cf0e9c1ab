#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/decoder/decoder_feed.h"
#include "tests/decoder/disassembly.h"
#include "tests/support/temp_dir.h"

namespace {

class DisassembleFile : public ::testing::Test {
protected:
    TempDir temp{"harnox-decoder"};
    const std::filesystem::path& dir = temp.path();

    std::string write(const char* hex)
    {
        const std::string path = (dir / "code.bin").string();
        const std::vector<uint8_t> bytes = hexBytes(hex);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }
};

TEST_F(DisassembleFile, PrintsOneLinePerInstructionWithAddressAndBytes)
{
    const DisasmResult r = disassemble(write("A7 18 0C 12 34 56 78 86 12 0E 00 01 FC"), nullptr);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "0000  A7                 NOP \n"
              "0001  18 0C 12 34 56 78  MOVB 12 34, 56 78\n"
              "0007  86 12              LDAA #12\n"
              "0009  0E 00 01 FC        BRSET 0,X 01 FC\n");
    EXPECT_EQ(r.err, "");
}

TEST_F(DisassembleFile, CountsFromTheBaseAddressWithOrWithoutPrefix)
{
    const std::string path = write("A7 CC 12 34 A7");
    const std::string expected =
        "FFFC  A7                 NOP \n"
        "FFFD  CC 12 34           LDD #1234\n"
        "0000  A7                 NOP \n";
    EXPECT_EQ(disassemble(path, "0xfffc").out, expected);
    EXPECT_EQ(disassemble(path, "FFFC").out, expected);
    EXPECT_EQ(disassemble(path, "0XFFFC").out, expected);
}

TEST_F(DisassembleFile, PrintsAnInstructionCutOffByTheEndWithTheBytesItHas)
{
    const DisasmResult r = disassemble(write("A7 B6 12"), "C000");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "C000  A7                 NOP \n"
              "C001  B6 12              LDAA 12 \n");
}

TEST_F(DisassembleFile, EmptyFilePrintsNothing)
{
    const DisasmResult r = disassemble(write(""), nullptr);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
}

TEST_F(DisassembleFile, RejectsBadAddressesAndUnreadableFilesWithStatus2)
{
    const std::string path = write("A7");
    for (const char* base : {"", "0x", "10000", "12G4", "-1", "0x0x12"}) {
        SCOPED_TRACE(base);
        const DisasmResult r = disassemble(path, base);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("bad address"), std::string::npos) << r.err;
    }
    for (const std::string& unreadable : {(dir / "missing.bin").string(), dir.string()}) {
        SCOPED_TRACE(unreadable);
        const DisasmResult r = disassemble(unreadable, nullptr);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(unreadable), std::string::npos) << r.err;
    }
}

TEST_F(DisassembleFile, ReadsSRecordFilesRunByRunWhateverTheirName)
{
    const std::string low = write("A7 86 12");
    std::filesystem::rename(low, dir / "low.bin");
    write("CC 12 34 B6");
    const std::string image = (dir / "image.bin").string(); // told by content, not by name
    const std::string command = "srec_cat " + (dir / "low.bin").string() + " -binary -offset 0x4000 " +
                                (dir / "code.bin").string() + " -binary -offset 0xC000 -o " + image +
                                " -motorola -address-length=2";
    ASSERT_EQ(std::system(command.c_str()), 0);

    const DisasmResult r = disassemble(image, "1234");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "4000  A7                 NOP \n"
              "4001  86 12              LDAA #12\n"
              "\n"
              "C000  CC 12 34           LDD #1234\n"
              "C003  B6                 LDAA \n");
}

TEST_F(DisassembleFile, RejectsABadSRecordFileNamingTheLine)
{
    const std::string path = (dir / "bad.s19").string();
    std::ofstream(path) << "S00600004844521B\nS1064000A78612FF\nS9030000FC\n";
    const DisasmResult r = disassemble(path, nullptr);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
}
} // namespace
