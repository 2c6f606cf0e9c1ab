// The symbols and the line table of a small program built by the real tools,
// against binutils' readings of the same file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>

#include "symbols/source_files.h"
#include "symbols/symbol_table.h"
#include "tests/support/cpu12_program.h"

namespace {

std::string baseName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

class SmallProgramSymbols : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program_.built()) << program_.log();
        ElfError error;
        ASSERT_TRUE(loadSymbolTable(program_.elf().c_str(), table_, error)) << static_cast<int>(error.fault);
    }

    std::string textAt(uint16_t address)
    {
        const LineRow* row = rowAt(table_, address);
        if (row == nullptr) return "(no row)";
        return sourcePositionText(table_, *row) + " " + sourceText(table_, *row).value_or("(no text)");
    }

    Cpu12Program program_;
    SymbolTable table_;
};

TEST_F(SmallProgramSymbols, EverySymbolAgreesWithNm)
{
    // "00004006 t loop"; the assembler's own labels hold a \001.
    using Entry = std::tuple<std::string, unsigned, bool, bool>; // name, address, absolute, global
    std::vector<Entry> expected;
    std::istringstream nm(runTool("m68hc11-nm " + quoted(program_.elf())));
    for (std::string line; std::getline(nm, line);) {
        unsigned address = 0;
        char type = 0;
        char name[256] = "";
        ASSERT_EQ(std::sscanf(line.c_str(), "%x %c %255[^\n]", &address, &type, name), 3) << line;
        if (std::string(name).find('\001') != std::string::npos) continue;
        expected.emplace_back(name, address, type == 'a' || type == 'A', std::isupper(type) != 0);
    }
    std::vector<Entry> read;
    for (const Symbol& symbol : table_.symbols) read.emplace_back(symbol.name, symbol.address, symbol.absolute, symbol.global);
    std::sort(expected.begin(), expected.end());
    std::sort(read.begin(), read.end());
    EXPECT_EQ(read, expected);
    EXPECT_EQ(expected.size(), 5u); // COUNTER, main, loop, square, table
}

TEST_F(SmallProgramSymbols, EveryLineRowAgreesWithObjdump)
{
    // "small.s   6   0x4000   x", and "table.inc  -  0x401b" for an end of a sequence.
    using Row = std::tuple<std::string, int, unsigned, bool>; // file, line, address, end
    std::vector<Row> expected;
    std::istringstream dump(runTool("m68hc11-objdump --dwarf=decodedline " + quoted(program_.elf())));
    for (std::string line; std::getline(dump, line);) {
        std::istringstream words(line);
        std::string file;
        std::string number;
        std::string address;
        if (!(words >> file >> number >> address) || address.rfind("0x", 0) != 0) continue;
        const bool end = number == "-";
        expected.emplace_back(baseName(file), end ? 0 : std::stoi(number), std::stoul(address, nullptr, 16), end);
    }
    std::vector<Row> read;
    for (const LineRow& row : table_.rows) {
        read.emplace_back(baseName(table_.files[row.file].path), row.endSequence ? 0 : row.line, row.address,
                          row.endSequence);
    }
    EXPECT_EQ(read, expected);
    EXPECT_EQ(expected.size(), 13u); // 11 lines of small.s, 2 of table.inc and its end
}

TEST_F(SmallProgramSymbols, EveryAddressAgreesWithAddr2line)
{
    std::string addresses;
    std::vector<unsigned> asked;
    for (unsigned a = 0x3FFE; a <= 0x401D; ++a) {
        char text[8];
        std::snprintf(text, sizeof text, " %x", a);
        addresses += text;
        asked.push_back(a);
    }
    std::istringstream found(runTool("m68hc11-addr2line -e " + quoted(program_.elf()) + addresses));
    for (const unsigned address : asked) {
        std::string line;
        ASSERT_TRUE(std::getline(found, line));
        const LineRow* row = rowAt(table_, static_cast<uint16_t>(address));
        // "??:0" outside every sequence, else "/tmp/.../small.s:7".
        if (line.rfind("??", 0) == 0) {
            EXPECT_EQ(row, nullptr) << std::hex << address;
            continue;
        }
        ASSERT_NE(row, nullptr) << std::hex << address << " " << line;
        const size_t colon = line.rfind(':');
        EXPECT_EQ(std::filesystem::path(table_.files[row->file].path).lexically_normal(),
                  std::filesystem::path(line.substr(0, colon)).lexically_normal())
            << std::hex << address;
        EXPECT_EQ(row->line, std::stoi(line.substr(colon + 1))) << std::hex << address;
    }
}

TEST_F(SmallProgramSymbols, PlacesNamesAndLabels)
{
    const struct {
        uint16_t address;
        const char* place; // "" for none
        const char* name;  // the symbol at exactly the address, "" for none
    } cases[] = {
        {0x4000, "main", "main"},     {0x4009, "loop+3", ""},  {0x4006, "loop", "loop"},
        {0x4016, "square+6", ""},     {0x401A, "table+3", ""}, {0x3FFF, "", ""},
        {0x401B, "", ""},             // past the end of .text
        {0x2000, "", "COUNTER"},      // a number names no place
    };
    for (const auto& c : cases) {
        const std::optional<Place> place = placeOf(table_, c.address);
        EXPECT_EQ(place ? placeText(*place) : "", c.place) << std::hex << c.address;
        const Symbol* symbol = symbolAt(table_, c.address);
        EXPECT_EQ(symbol != nullptr ? symbol->name : "", c.name) << std::hex << c.address;
    }
    EXPECT_TRUE(labelsAt(table_, 0x2000).empty());
    ASSERT_EQ(labelsAt(table_, 0x4006).size(), 1u);
    EXPECT_EQ(labelsAt(table_, 0x4006)[0]->name, "loop");
}

TEST_F(SmallProgramSymbols, NamesWithOffsetsResolve)
{
    const struct {
        const char* text;
        int address; // -1 for none
    } cases[] = {
        {"loop", 0x4006},      {"loop+3", 0x4009}, {" loop + 0x3 ", 0x4009}, {"COUNTER+1F", 0x201F},
        {"square+a", 0x401A},  {"Loop", -1},       {"loop+", -1},            {"loop+G", -1},
        {"loop+FFFF", -1},     {"nosuch", -1},     {"", -1},                 {"+3", -1},
        {"loop+12345", -1},
    };
    for (const auto& c : cases) {
        const std::optional<uint16_t> address = resolveSymbol(table_, c.text);
        EXPECT_EQ(address ? static_cast<int>(*address) : -1, c.address) << '"' << c.text << '"';
    }
}

TEST_F(SmallProgramSymbols, SourceTextBesideTheElfFileOrWhereItsDwarfSays)
{
    EXPECT_EQ(textAt(0x4009), "small.s:10 inc     COUNTER");
    // Tabs stand for blanks up to the next multiple of 8 columns.
    EXPECT_EQ(textAt(0x400E), "small.s:12 bra     main            ; tabs, as some sources have them");
    EXPECT_EQ(textAt(0x4018), "table.inc:3 ldx     #table");

    // The ELF file moved away: the sources are found where its DWARF says.
    const std::filesystem::path elsewhere = program_.folder() / "elsewhere";
    std::filesystem::create_directory(elsewhere);
    std::filesystem::copy_file(program_.elf(), elsewhere / "program.elf");
    ElfError error;
    ASSERT_TRUE(loadSymbolTable((elsewhere / "program.elf").c_str(), table_, error));
    EXPECT_EQ(textAt(0x4009), "small.s:10 inc     COUNTER");

    // A source beside the ELF file comes first.
    std::ofstream(elsewhere / "table.inc") << "1\n2\nthe copy beside\n";
    ASSERT_TRUE(loadSymbolTable((elsewhere / "program.elf").c_str(), table_, error));
    EXPECT_EQ(textAt(0x4018), "table.inc:3 the copy beside");

    // No source anywhere: the position without text. A folder of the
    // source's name beside the ELF file is no source.
    std::filesystem::remove(elsewhere / "table.inc");
    std::filesystem::create_directory(elsewhere / "table.inc");
    std::filesystem::remove(program_.folder() / "small.s");
    ASSERT_TRUE(loadSymbolTable((elsewhere / "program.elf").c_str(), table_, error));
    EXPECT_EQ(textAt(0x4009), "small.s:10 (no text)");
    EXPECT_EQ(textAt(0x4018), "table.inc:3 ldx     #table");
}
// A source file larger than any program's is left unread, as an ELF file
// of that size is, and the table says which; one at the bound is read.
TEST_F(SmallProgramSymbols, ASourceLargerThanTheBoundIsLeftUnread)
{
    const std::filesystem::path source = program_.folder() / "small.s";
    // Sparse beyond its text: the size costs no disk.
    std::filesystem::resize_file(source, MaxSourceFileBytes + 1);
    ElfError error;
    ASSERT_TRUE(loadSymbolTable(program_.elf().c_str(), table_, error));
    EXPECT_EQ(textAt(0x4009), "small.s:10 (no text)");
    EXPECT_EQ(textAt(0x4018), "table.inc:3 ldx     #table");
    EXPECT_EQ(unreadSourceTexts(table_),
              std::vector<std::string>{source.string() +
                                       ": a source file larger than 16 MiB, left unread (its lines show no text)"});

    std::filesystem::resize_file(source, MaxSourceFileBytes);
    ASSERT_TRUE(loadSymbolTable(program_.elf().c_str(), table_, error));
    EXPECT_EQ(textAt(0x4009), "small.s:10 inc     COUNTER");
    EXPECT_TRUE(unreadSourceTexts(table_).empty());
}
} // namespace
