// The debug module on a board in this process: a table of its register
// settings against where a program assembled at test time stops, tagged
// (before the instruction) and forced (after the instruction whose access
// matched), reads, writes and both, banked pages in and out, and the
// combinations the module does not make meaningful.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/chip/debug_module.h"
#include "tests/sim/board_program.h"

namespace {
constexpr uint64_t Millisecond = 1000000;
constexpr uint16_t Variable = 0x2010;
constexpr uint16_t Word = 0x2012;
constexpr uint16_t Routine = 0x8000; // NOP, RTC in pages 3C and 3D
constexpr uint16_t PastNop = 0x8001;
constexpr uint8_t StoredValue = 0x5A;

const char* const Source = "start:\tlds #0x3F00\n"
                           "\tmovb #0x3C, 0x0030\n"
                           "\tldaa 0x8000\n"
                           "read3C:\tmovb #0x3D, 0x0030\n"
                           "\tldaa 0x8000\n"
                           "read3D:\tcall 0x8000, 0x3C\n"
                           "\tcall 0x8000, 0x3D\n"
                           "first:\tldaa #0x5A\n"
                           "second:\tstaa 0x2010\n"
                           "third:\tldab 0x2010\n"
                           "fourth:\tstd 0x2012\n"
                           "done:\tbra done\n";

struct Setting {
    uint16_t address;
    uint16_t value; // a byte, or a word at a comparator's address
    bool word;
};

Setting byteAt(uint16_t address, uint8_t value) { return {address, value, false}; }
Setting wordAt(uint16_t address, uint16_t value) { return {address, value, true}; }

struct StopCase {
    const char* what;
    std::vector<Setting> settings;        // labels given as 0 take `labels` in order
    std::vector<std::string> labels;      // the comparators' addresses, by label
    std::vector<uint32_t> stops;          // PCs, labels resolved through `stopLabels`
    std::vector<std::string> stopLabels;  // where `stops` is empty
    int variableAtFirstStop = -1;         // the byte at Variable then, -1 for no check
};

constexpr uint16_t CAddress = DbgccxAddress + 1;
constexpr uint16_t AAddress = DbgcaxAddress + 1;
constexpr uint16_t BAddress = DbgcbxAddress + 1;
constexpr uint8_t Bdm = 0x20;
constexpr uint8_t BkambhOnly = 0x80; // A's mask 1:0
constexpr uint8_t BkamblOnly = 0x40; // A's mask 0:1
constexpr uint8_t PagselDataPage = 0x80;

const std::vector<StopCase> stopCases = {
    {"nothing enabled", {}, {}, {}, {}},
    {"comparator C tagged stops before the store",
     {byteAt(Dbgc2Address, Bkcen | Tagc), wordAt(CAddress, 0)}, {"second"}, {}, {"second"}, 0},
    {"the A/B pair tagged", {byteAt(Dbgc2Address, Bkaben | Tagab), wordAt(AAddress, 0), wordAt(BAddress, 0)},
     {"first", "third"}, {}, {"first", "third"}},
    {"all three tagged, each in turn",
     {byteAt(Dbgc2Address, Bkaben | Tagab | Bkcen | Tagc), wordAt(CAddress, 0), wordAt(AAddress, 0),
      wordAt(BAddress, 0)},
     {"second", "first", "third"}, {}, {"first", "second", "third"}},
    {"C forced on a write stops after the store, which completed",
     {byteAt(Dbgc2Address, Bkcen | Rwcen), wordAt(CAddress, Variable)}, {}, {}, {"third"}, StoredValue},
    {"A forced on a write", {byteAt(Dbgc2Address, Bkaben), byteAt(Dbgc3Address, Rwaen), wordAt(AAddress, Variable)},
     {}, {}, {"third"}, StoredValue},
    {"A forced on a read", {byteAt(Dbgc2Address, Bkaben), byteAt(Dbgc3Address, Rwaen | Rwa), wordAt(AAddress, Variable)},
     {}, {}, {"fourth"}},
    {"A forced on both", {byteAt(Dbgc2Address, Bkaben), wordAt(AAddress, Variable)}, {}, {}, {"third", "fourth"}},
    {"B forced on a write of a word's low byte",
     {byteAt(Dbgc2Address, Bkaben), byteAt(Dbgc3Address, Rwben), wordAt(AAddress, 0x3000),
      wordAt(BAddress, Word + 1)},
     {}, {}, {"done"}},
    {"A forced on reads in page 3D: the data read and the routine's fetch, not page 3C",
     {byteAt(Dbgc2Address, Bkaben), byteAt(Dbgc3Address, Rwaen | Rwa), byteAt(DbgcaxAddress, PagselProgramPage | 0x3D),
      wordAt(AAddress, Routine)},
     {}, {0, PastNop}, {"read3D"}},
    {"A forced on reads at the window's address whatever the page",
     {byteAt(Dbgc2Address, Bkaben), byteAt(Dbgc3Address, Rwaen | Rwa), wordAt(AAddress, Routine)}, {},
     {0, 0, PastNop, PastNop}, {"read3C", "read3D"}},
    {"C tagged in page 3D stops in that page alone",
     {byteAt(Dbgc2Address, Bkcen | Tagc), byteAt(DbgccxAddress, PagselProgramPage | 0x3D), wordAt(CAddress, Routine)},
     {}, {Routine}, {}},
    {"C tagged at the window's address without a page stops in both",
     {byteAt(Dbgc2Address, Bkcen | Tagc), wordAt(CAddress, Routine)}, {}, {Routine, Routine}, {}},
    {"A's mask 0:1 compares the high byte: the block's write",
     {byteAt(Dbgc2Address, Bkaben), byteAt(Dbgc3Address, BkamblOnly | Rwaen), wordAt(AAddress, 0x2000),
      wordAt(BAddress, 0x3000)},
     {}, {}, {"third", "done"}},
    {"A's mask 1:0 is not meaningful: the chip compares the whole address",
     {byteAt(Dbgc2Address, Bkaben), byteAt(Dbgc3Address, BkambhOnly | Rwaen), wordAt(AAddress, 0x2000),
      wordAt(BAddress, 0x3000)},
     {}, {}, {}},
    {"the data page (PAGSEL 10) is not on this chip: A matches nothing",
     {byteAt(Dbgc2Address, Bkaben), byteAt(Dbgc3Address, Rwaen | Rwa), byteAt(DbgcaxAddress, PagselDataPage | 0x3D),
      wordAt(AAddress, Routine), wordAt(BAddress, 0x3000)},
     {}, {}, {}},
    {"full mode makes B the data compare, not modelled: B stops nothing",
     {byteAt(Dbgc2Address, Bkaben | Full | Tagab), wordAt(AAddress, 0), wordAt(BAddress, 0)}, {"first", "third"},
     {}, {"first"}},
    {"BDM set stops as without it",
     {byteAt(Dbgc2Address, Bkcen | Tagc | Bdm), wordAt(CAddress, 0)}, {"second"}, {}, {"second"}},
    {"the trace's control in DBGC1 alone enables nothing", {byteAt(Dbgc1Address, 0xE0), wordAt(CAddress, 0)},
     {"second"}, {}, {}},
};

std::vector<uint32_t> expectedStops(const StopCase& c, const BoardProgram& program)
{
    std::vector<uint32_t> stops;
    size_t label = 0;
    if (c.stops.empty())
        for (const std::string& name : c.stopLabels) stops.push_back(program.at(name));
    for (const uint32_t stop : c.stops)
        stops.push_back(stop == 0 && label < c.stopLabels.size() ? program.at(c.stopLabels[label++]) : stop);
    return stops;
}
} // namespace

TEST(DebugModuleOnBoard, SettingsAgainstStops)
{
    const BoardProgram program(std::string(Source) + vectorTable({{0xF7FE, "start"}}));
    ASSERT_TRUE(program.built()) << program.log();
    for (const StopCase& c : stopCases) {
        SCOPED_TRACE(c.what);
        auto board = runningBoard(program);
        ASSERT_TRUE(board);
        for (const int page : {0, 1}) {
            board->memory.flash[page][0] = 0xA7; // NOP
            board->memory.flash[page][1] = 0x0A; // RTC
        }
        size_t label = 0;
        for (const Setting& setting : c.settings) {
            uint16_t value = setting.value;
            if (setting.word && value == 0 && label < c.labels.size()) value = program.at(c.labels[label++]);
            if (setting.word) {
                writeMemory(board->memory, setting.address, static_cast<uint8_t>(value >> 8));
                writeMemory(board->memory, static_cast<uint16_t>(setting.address + 1), static_cast<uint8_t>(value));
            } else {
                writeMemory(board->memory, setting.address, static_cast<uint8_t>(value));
            }
        }
        std::vector<uint32_t> stops;
        int variableAtFirstStop = -1;
        for (int run = 0; run < 8; ++run) {
            board->monitor.running = true;
            board->monitor.leaveBreakpoint = true;
            board->reply.count = 0;
            runFor(*board, Millisecond);
            if (board->monitor.running) break;
            EXPECT_EQ(board->reply.count, 3);
            EXPECT_EQ(board->reply.bytes[1], StatusBreakpoint) << "reported as a breakpoint's stop";
            if (stops.empty()) variableAtFirstStop = readMemory(board->memory, Variable);
            stops.push_back(board->cpu.pc);
        }
        EXPECT_EQ(stops, expectedStops(c, program));
        if (c.variableAtFirstStop >= 0) {
            EXPECT_EQ(variableAtFirstStop, c.variableAtFirstStop);
        }
    }
}
