// Files that are not a 68HC12 program's ELF file are refused with a message
// that says why; a file stripped of its debugging sections alone is taken.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "symbols/symbol_table.h"
#include "tests/support/cpu12_program.h"

namespace {

namespace fs = std::filesystem;

std::string message(const fs::path& path, const ElfError& error)
{
    char text[512];
    describeElfError(path.c_str(), error, text, sizeof text);
    return text;
}

void truncateCopy(const fs::path& from, const fs::path& to, uintmax_t size)
{
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    fs::resize_file(to, size);
}

TEST(ElfRefusal, EachFaultWithItsMessage)
{
    Cpu12Program program;
    ASSERT_TRUE(program.built()) << program.log();
    const fs::path folder = program.folder();
    const uintmax_t size = fs::file_size(program.elf());
    const struct {
        const char* what;
        std::function<fs::path()> make;
        ElfFault fault;
        const char* said;
    } cases[] = {
        {"missing", [&] { return folder / "none.elf"; }, ElfFault::CannotOpen,
         "none.elf: the file cannot be opened: No such file or directory."},
        {"a folder", [&] { return folder; }, ElfFault::CannotOpen,
         ": the file cannot be opened: not a regular file (a folder)."},
        {"empty",
         [&] {
             std::ofstream(folder / "empty.elf");
             return folder / "empty.elf";
         },
         ElfFault::NotElf, "empty.elf: not an ELF file."},
        {"S-records",
         [&] {
             std::ofstream(folder / "program.s19") << "S1064000CF3F80AC\nS9030000FC\n";
             return folder / "program.s19";
         },
         ElfFault::NotElf, "program.s19: not an ELF file."},
        {"a host object file",
         [&] {
             runTool("as -o " + quoted(folder / "host.o") + " /dev/null");
             return folder / "host.o";
         },
         ElfFault::OtherMachine, "host.o: an ELF file for another machine (e_machine 62), not for the 68HC12."},
        {"the ELF header cut",
         [&] {
             truncateCopy(program.elf(), folder / "cut.elf", 30);
             return folder / "cut.elf";
         },
         ElfFault::Damaged, "cut.elf: a damaged or cut-short ELF file."},
        {"cut in half",
         [&] {
             truncateCopy(program.elf(), folder / "cut.elf", size / 2);
             return folder / "cut.elf";
         },
         ElfFault::Damaged, "cut.elf: a damaged or cut-short ELF file."},
        {"the last byte missing",
         [&] {
             truncateCopy(program.elf(), folder / "cut.elf", size - 1);
             return folder / "cut.elf";
         },
         ElfFault::Damaged, "cut.elf: a damaged or cut-short ELF file."},
        {"stripped",
         [&] {
             runTool("m68hc11-strip -o " + quoted(folder / "stripped.elf") + " " + quoted(program.elf()));
             return folder / "stripped.elf";
         },
         ElfFault::NoSymbols, "stripped.elf: holds no symbols (a stripped file)."},
    };
    for (const auto& c : cases) {
        const fs::path path = c.make();
        SymbolTable table;
        table.symbols.push_back({"left over", 0, false, true, 0, 0});
        ElfError error;
        EXPECT_FALSE(loadSymbolTable(path.c_str(), table, error)) << c.what;
        EXPECT_EQ(error.fault, c.fault) << c.what;
        EXPECT_NE(message(path, error).find(c.said), std::string::npos) << c.what << ": " << message(path, error);
        EXPECT_TRUE(table.symbols.empty() && table.rows.empty()) << c.what;
    }
}

TEST(ElfRefusal, WithoutDebuggingSectionsTheSymbolsAloneAreTaken)
{
    Cpu12Program program;
    ASSERT_TRUE(program.built()) << program.log();
    const fs::path stripped = program.folder() / "no-debug.elf";
    int status = 0;
    runTool("m68hc11-strip --strip-debug -o " + quoted(stripped) + " " + quoted(program.elf()), &status);
    ASSERT_EQ(status, 0);
    SymbolTable full;
    SymbolTable table;
    ElfError error;
    ASSERT_TRUE(loadSymbolTable(program.elf().c_str(), full, error));
    ASSERT_TRUE(loadSymbolTable(stripped.c_str(), table, error)) << message(stripped, error);
    ASSERT_EQ(table.symbols.size(), full.symbols.size());
    for (size_t i = 0; i < table.symbols.size(); ++i) EXPECT_EQ(table.symbols[i].name, full.symbols[i].name);
    EXPECT_TRUE(table.rows.empty());
    EXPECT_EQ(rowAt(table, 0x4000), nullptr);
}
} // namespace
