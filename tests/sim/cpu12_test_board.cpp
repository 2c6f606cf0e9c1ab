/*
 * Turns assembly text into bytes and symbols with the external m68hc11 tools, loads them into a
 * board and steps the CPU over them. Each call of the tools goes through one helper that owns a
 * temporary directory, so the results are parsed inside its callback, before the directory goes. A
 * board has to be reset before anything is loaded, because the reset clears RAM and pages. The
 * table runner joins these parts: it assembles once, then resets, loads, runs and compares for
 * each case, using the same slow callbacks as the CPU's bus.
 */
#include "tests/sim/cpu12_test_board.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

namespace {

// The page comes from the register's value modulo 4: 0x3E is 62, so it shows page 2, and 0x02
// would show the same one. An address outside the window reads plain RAM.
uint8_t readSlow(void* context, uint16_t address)
{
    auto& board = *static_cast<TestBoard*>(context);
    if (address >= WindowAddress && address < WindowAddress + PageSize)
        return board.pages[board.ram[PpageAddress] % PageCount][address - WindowAddress];
    return board.ram[address];
}

// A write to 0x0030 is an ordinary RAM write here, yet it changes the page for the next window
// access, since the register is looked up afresh each time.
void writeSlow(void* context, uint16_t address, uint8_t value)
{
    auto& board = *static_cast<TestBoard*>(context);
    if (address >= WindowAddress && address < WindowAddress + PageSize)
        board.pages[board.ram[PpageAddress] % PageCount][address - WindowAddress] = value;
    else
        board.ram[address] = value;
}

// A file that cannot be opened gives an empty string, not an error.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<uint8_t> hexBytes(const std::string& text)
{
    std::vector<uint8_t> bytes;
    // A lone last character, such as a carriage return left by getline, is dropped.
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(uint8_t(std::stoi(text.substr(i, 2), nullptr, 16)));
    return bytes;
}

// S1 records only: the tests link into the 16-bit space.
void readSRecords(const std::string& text, Program& program)
{
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("S1", 0) != 0)
            continue;
        // The record is a count, two address bytes, the data and a checksum. S1054000A7F221 gives
        // the bytes A7 F2 at 0x4000; the count and the checksum are not checked.
        std::vector<uint8_t> record = hexBytes(line.substr(2));
        uint16_t address = uint16_t(record[1] << 8 | record[2]);
        program.chunks.emplace_back(address, std::vector<uint8_t>(record.begin() + 3, record.end() - 1));
    }
}

void readSymbols(const std::string& text, Program& program)
{
    // Takes three fields at a time, whatever the line breaks, so it relies on nm giving a value
    // for each symbol, as it does for defined ones.
    std::istringstream lines(text);
    std::string value, type, name;
    while (lines >> value >> type >> name)
        program.symbols[name] = uint16_t(std::stoul(value, nullptr, 16));
}

// Writes the files into a fresh temporary directory, runs the command there
// and hands the directory to `read`; fails the test with the tools' messages
// and `context` if the command fails.
void runTools(const std::vector<std::pair<std::string, std::string>>& files, const std::string& command,
              const std::string& context, const std::function<void(const std::filesystem::path&)>& read)
{
    // mkdtemp replaces the X's in place, so the pattern must be a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "harnox-cpu12-XXXXXX").string();
    std::filesystem::path dir = mkdtemp(pattern.data());
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // command starts.
    for (const auto& [name, text] : files)
        std::ofstream(dir / name, std::ios::binary) << text;
    // The parentheses send the messages of the whole && chain to errors.txt; without them only the
    // last tool's would be caught.
    int status = std::system(("cd '" + dir.string() + "' && (" + command + ") 2> errors.txt").c_str());
    EXPECT_EQ(status, 0) << readFile(dir / "errors.txt") << context;
    if (status == 0)
        read(dir);
    std::filesystem::remove_all(dir);
}

} // namespace

void resetTestBoard(TestBoard& board)
{
    std::memset(board.ram, 0, sizeof board.ram);
    std::memset(board.pages, 0, sizeof board.pages);
    board.bus = Cpu12Bus{};
    for (int block = 0; block < 256; ++block) {
        // A null entry marks a block for the callbacks. Block 0 holds the page register, and
        // blocks 0x80 to 0xBF are the window, whose contents depend on it.
        bool slow = block == 0 || (block >= WindowAddress >> 8 && block < (WindowAddress + PageSize) >> 8);
        board.bus.readBlocks[block] = slow ? nullptr : board.ram + block * 256;
        board.bus.writeBlocks[block] = slow ? nullptr : board.ram + block * 256;
    }
    board.bus.context = &board;
    board.bus.readSlow = readSlow;
    board.bus.writeSlow = writeSlow;
    // The reset is handed the bus, so the blocks and callbacks are set up first. SP and CCR follow
    // it, or the reset could replace them.
    cpu12Reset(board.cpu, board.bus);
    board.cpu.sp = StackTop;
    board.cpu.ccr = 0;
}

Program assemble(const std::string& source, uint16_t origin)
{
    char script[64];
    std::snprintf(script, sizeof script, "SECTIONS { .text 0x%04X : { *(.text) } }\n", origin);
    Program program;
    // If a tool fails, the callback is skipped and the program comes back without chunks or
    // symbols.
    runTools({{"test.s", source + "\n"}, {"test.ld", script}},
             "m68hc11-as -m68hc12 -o test.o test.s"
             " && m68hc11-ld -m m68hc12elf -T test.ld -o test.elf test.o"
             " && m68hc11-objcopy -O srec test.elf test.s19"
             " && m68hc11-nm test.elf > symbols.txt",
             source, [&](const std::filesystem::path& dir) {
                 readSRecords(readFile(dir / "test.s19"), program);
                 readSymbols(readFile(dir / "symbols.txt"), program);
             });
    return program;
}

std::vector<Disassembled> disassemble(const std::vector<uint8_t>& code)
{
    std::vector<Disassembled> lines;
    // Without -z objdump skips runs of zero bytes, and the instructions there would be missing
    // from the list.
    runTools({{"code.bin", std::string(code.begin(), code.end())}},
             "m68hc11-objdump -D -z -b binary -m m68hc12 code.bin > listing.txt", "disassembling",
             [&](const std::filesystem::path& dir) {
                 // "   8:\ta6 e2 00 00 \tldaa\t0x0,X"; a line without the
                 // mnemonic continues the bytes of the one before.
                 std::istringstream listing(readFile(dir / "listing.txt"));
                 std::string line;
                 while (std::getline(listing, line)) {
                     size_t colon = line.find(":\t");
                     size_t mnemonic = line.find('\t', colon + 2);
                     if (colon == std::string::npos || mnemonic == std::string::npos)
                         continue;
                     // For a mnemonic that ends its line, find_first_of gives npos and substr
                     // clips the huge length to the rest of the line.
                     size_t end = line.find_first_of("\t ", mnemonic + 1);
                     lines.push_back({int(std::stoul(line.substr(0, colon), nullptr, 16)),
                                      line.substr(mnemonic + 1, end - mnemonic - 1)});
                 }
             });
    return lines;
}

// Writes to RAM directly, past the page logic: bytes for 0x8000-0xBFFF would end up beneath the
// window, where the CPU does not read them. Those go through loadPage.
void loadProgram(TestBoard& board, const Program& program)
{
    for (const auto& [address, bytes] : program.chunks)
        for (size_t i = 0; i < bytes.size(); ++i)
            board.ram[uint16_t(address + i)] = bytes[i];
}

// The page is an index from 0 to 3, and the program must be linked inside the window: 0x8030
// becomes offset 0x30.
void loadPage(TestBoard& board, int page, const Program& program)
{
    for (const auto& [address, bytes] : program.chunks)
        for (size_t i = 0; i < bytes.size(); ++i)
            board.pages[page][address + i - WindowAddress] = bytes[i];
}

bool runToBackground(TestBoard& board, int maxSteps)
{
    for (int step = 0; step < maxSteps; ++step)
        if (cpu12Step(board.cpu, board.bus) == Cpu12Event::Background)
            return true;
    return false;
}

uint8_t flags(const char* letters)
{
    static const char names[] = "SXHINZVC";
    uint8_t ccr = 0;
    for (const char* letter = letters; *letter; ++letter) {
        const char* at = std::strchr(names, *letter);
        EXPECT_NE(at, nullptr) << "flag letter " << *letter;
        // S is bit 7 and C bit 0. "NC" gives 0x08 | 0x01 = 0x09.
        if (at)
            ccr |= uint8_t(0x80 >> (at - names));
    }
    return ccr;
}

void runCases(const std::vector<InstructionCase>& cases)
{
    std::string source;
    // The end label sits just past the case's BGND, where PC must stand after the stop.
    for (size_t i = 0; i < cases.size(); ++i)
        source += "case" + std::to_string(i) + ":\n" + cases[i].source + "\n\tbgnd\nend" + std::to_string(i) + ":\n";
    Program program = assemble(source);
    ASSERT_FALSE(program.chunks.empty());
    static TestBoard board;
    for (size_t i = 0; i < cases.size(); ++i) {
        const InstructionCase& c = cases[i];
        SCOPED_TRACE(c.source);
        // Each case gets a cleared board and a new copy of the program, so nothing it writes
        // reaches the next one.
        resetTestBoard(board);
        loadProgram(board, program);
        // The bytes go in as the CPU would write them, so an entry for 0x0030 picks the page for
        // the window entries after it.
        for (const Bytes& bytes : c.memoryBefore)
            for (size_t k = 0; k < bytes.values.size(); ++k)
                writeSlow(&board, uint16_t(bytes.address + k), bytes.values[k]);
        Cpu12& cpu = board.cpu;
        cpu.a = c.before.a;
        cpu.b = c.before.b;
        cpu.x = c.before.x;
        cpu.y = c.before.y;
        cpu.sp = c.before.sp;
        cpu.ccr = flags(c.before.ccr);
        cpu.pc = program.symbols["case" + std::to_string(i)];
        ASSERT_TRUE(runToBackground(board, 1000));
        EXPECT_EQ(cpu.pc, program.symbols["end" + std::to_string(i)]) << "ended at another BGND";
        EXPECT_EQ(cpu.a, c.after.a.value_or(c.before.a)) << "A";
        EXPECT_EQ(cpu.b, c.after.b.value_or(c.before.b)) << "B";
        EXPECT_EQ(cpu.x, c.after.x.value_or(c.before.x)) << "X";
        EXPECT_EQ(cpu.y, c.after.y.value_or(c.before.y)) << "Y";
        EXPECT_EQ(cpu.sp, c.after.sp.value_or(c.before.sp)) << "SP";
        // A null CCR means unchanged, while an empty string means that all flags must be clear.
        EXPECT_EQ(cpu.ccr, flags(c.after.ccr ? c.after.ccr : c.before.ccr)) << "CCR";
        for (const Bytes& bytes : c.memoryAfter)
            for (size_t k = 0; k < bytes.values.size(); ++k)
                EXPECT_EQ(readSlow(&board, uint16_t(bytes.address + k)), bytes.values[k])
                    << "memory at " << bytes.address + k;
    }
}
