// `harnox disasm` of a program's ELF file, made by the CPU12 tools at test
// time: label lines and named targets (on Linux, where the tools run).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "symbols/symbol_table.h"
#include "tests/decoder/disassembly.h"
#include "tests/support/cpu12_program.h"

namespace {
TEST(DisassembleElfFile, LabelLinesAndNamedTargets)
{
    Cpu12Program program;
    ASSERT_TRUE(program.built()) << program.log();
    SymbolTable symbols;
    ElfError error;
    ASSERT_TRUE(loadSymbolTable(program.elf().string().c_str(), symbols, error));
    const DisasmResult named = disassemble(program.elf().string(), nullptr, &symbols);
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
    EXPECT_EQ(disassemble(program.elf().string(), nullptr).out, disassemble(records.string(), nullptr).out);
    // A raw binary at the program's address gets the names as well.
    const std::filesystem::path raw = program.folder() / "program.bin";
    runTool("m68hc11-objcopy -O binary " + quoted(program.elf()) + " " + quoted(raw));
    EXPECT_EQ(disassemble(raw.string(), "4000", &symbols).out, named.out);
}
} // namespace
