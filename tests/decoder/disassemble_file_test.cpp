#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "cli/disassemble_file.h"
#include "symbols/symbol_table.h"
#include "tests/support/cpu12_program.h"
#include "tests/decoder/decoder_feed.h"
#include "tests/support/temp_dir.h"

namespace {

struct DisasmResult {
    int status;
    std::string out;
    std::string err;
};

std::string readAll(std::FILE* file)
{
    std::rewind(file);
    std::string text;
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, n);
    std::fclose(file);
    return text;
}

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

    static DisasmResult run(const std::string& path, const char* base, const SymbolTable* symbols = nullptr)
    {
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        const int status = disassembleFile(path.c_str(), base, out, err, symbols);
        return {status, readAll(out), readAll(err)};
    }
};

TEST_F(DisassembleFile, PrintsOneLinePerInstructionWithAddressAndBytes)
{
    const DisasmResult r = run(write("A7 18 0C 12 34 56 78 86 12 0E 00 01 FC"), nullptr);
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
    EXPECT_EQ(run(path, "0xfffc").out, expected);
    EXPECT_EQ(run(path, "FFFC").out, expected);
    EXPECT_EQ(run(path, "0XFFFC").out, expected);
}

TEST_F(DisassembleFile, PrintsAnInstructionCutOffByTheEndWithTheBytesItHas)
{
    const DisasmResult r = run(write("A7 B6 12"), "C000");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "C000  A7                 NOP \n"
              "C001  B6 12              LDAA 12 \n");
}

TEST_F(DisassembleFile, EmptyFilePrintsNothing)
{
    const DisasmResult r = run(write(""), nullptr);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
}

TEST_F(DisassembleFile, RejectsBadAddressesAndUnreadableFilesWithStatus2)
{
    const std::string path = write("A7");
    for (const char* base : {"", "0x", "10000", "12G4", "-1", "0x0x12"}) {
        SCOPED_TRACE(base);
        const DisasmResult r = run(path, base);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("bad address"), std::string::npos) << r.err;
    }
    for (const std::string& unreadable : {(dir / "missing.bin").string(), dir.string()}) {
        SCOPED_TRACE(unreadable);
        const DisasmResult r = run(unreadable, nullptr);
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

    const DisasmResult r = run(image, "1234");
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
    const DisasmResult r = run(path, nullptr);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
}


TEST_F(DisassembleFile, TheProgramsElfFileWithLabelLinesAndNamedTargets)
{
    Cpu12Program program;
    ASSERT_TRUE(program.built()) << program.log();
    SymbolTable symbols;
    ElfError error;
    ASSERT_TRUE(loadSymbolTable(program.elf().c_str(), symbols, error));
    const DisasmResult named = run(program.elf(), nullptr, &symbols);
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_EQ(named.out,
              "main:\n"
              "4000  CF 3F 80           LDS #3F 80\n"
              "4003  79 20 00           CLR 20 00 <COUNTER>\n"
              "loop:\n"
              "4006  16 40 10           JSR 40 10 <square>\n"
              "4009  72 20 00           INC 20 00 <COUNTER>\n"
              "400C  26 F8              BNE F8 <loop>\n"
              "400E  20 F0              BRA F0 <main>\n"
              "square:\n"
              "4010  B6 20 00           LDAA 20 00 <COUNTER>\n"
              "4013  18 0E              TAB \n"
              "4015  12                 MUL \n"
              "4016  3D                 RTS \n"
              "table:\n"
              "4017  CE 40 17           LDX #4017\n"
              "401A  3D                 RTS \n");

    // Without symbols, the ELF file reads as the S-records objcopy makes of it.
    const std::filesystem::path records = program.folder() / "program.s19";
    runTool("m68hc11-objcopy -O srec " + quoted(program.elf()) + " " + quoted(records));
    EXPECT_EQ(run(program.elf(), nullptr).out, run(records, nullptr).out);
    // A raw binary at the program's address gets the names as well.
    const std::filesystem::path raw = program.folder() / "program.bin";
    runTool("m68hc11-objcopy -O binary " + quoted(program.elf()) + " " + quoted(raw));
    EXPECT_EQ(run(raw, "4000", &symbols).out, named.out);
}
} // namespace
