// The simulated board's monitor, frame by frame through its pseudo-terminal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/sim/sim_process.h"
#include "tests/support/temp_dir.h"

namespace {
// One frame sent and the exact bytes expected back; the reply's length is also the number of bytes
// asked for.
struct Exchange {
    const char* what;
    Bytes frame;
    Bytes reply;
};

// The tail that ends a reply. The first byte is E0 for an accepted command and another E code for
// a refused or failed one; the second is a status, such as 01 while running or 08 after a
// breakpoint.
const Bytes Done = {0xE0, 0x00, 0x3E};

// Works on its own copy of the data: {5A} becomes 5A E0 00 3E.
Bytes withDone(Bytes data)
{
    data.insert(data.end(), Done.begin(), Done.end());
    return data;
}

// The rows share one process, so each starts from the state the rows before it left, and their
// order matters. A wrong reply is reported and the table goes on. If the process did not start,
// only this function returns, not the test that called it.
void expectExchanges(SimProcess& sim, const std::vector<Exchange>& table)
{
    ASSERT_TRUE(sim.started()) << simBinaryPath();
    for (const Exchange& row : table) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(hexText(sim.exchange(row.frame, row.reply.size())), hexText(row.reply));
    }
}

// A9's block: SP, PC, IY, IX, D, CCR, then the tail.
Bytes registers(uint16_t sp, uint16_t pc, uint16_t y, uint16_t x, uint16_t d, uint8_t ccr)
{
    auto high = [](uint16_t w) { return static_cast<uint8_t>(w >> 8); };
    auto low = [](uint16_t w) { return static_cast<uint8_t>(w & 0xFF); };
    // Words go high byte first. Eleven bytes and the tail make the 14 that stackAndPc asks for.
    return withDone({high(sp), low(sp), high(pc), low(pc), high(y), low(y), high(x), low(x), high(d), low(d), ccr});
}

// SP and PC from a register block, as "SP 3F00 PC 2109".
std::string stackAndPc(SimProcess& sim)
{
    const Bytes block = sim.exchange({0xA9}, 14);
    // The error text is returned as the value, so the caller's comparison fails and shows what
    // arrived.
    if (block.size() != 14) return "no register block: " + hexText(block);
    const std::string text = hexText(block);
    // hexText puts one separator between bytes, so byte n starts at character 3n: SP is at 0 and
    // 3, PC at 6 and 9.
    return "SP " + text.substr(0, 2) + text.substr(3, 2) + " PC " + text.substr(6, 2) + text.substr(9, 2);
}

// The arming write comes last, when the address and the control byte are already in place.
const std::vector<Exchange> armBreakpointAt2101 = {
    {"breakpoint address", {0xA4, 0x00, 0x26, 0x21, 0x01}, Done},
    {"breakpoint control", {0xA2, 0x00, 0x28, 0x0C}, Done},
    {"breakpoint armed", {0xA2, 0x00, 0x20, 0xE0}, Done},
};
} // namespace

// A1 and A2 read and write a byte, A3 and A4 a word, A7 and A8 a block. A block's count byte is
// one less than its length: 02 goes with three bytes.
TEST(SimMonitor, MemoryRegistersAndFlash)
{
    // A new process is needed, as only the first wake-up after power-on reports 0C.
    SimProcess sim;
    // Programming can only clear bits. C000 holds 0x12, so 0x13 fails with E3 because bit 0 would
    // have to rise, while 0x10 only clears bit 1 and passes. The following 0x34 stays, so the word
    // reads 10 34, also at 8000 once page 3F is selected, since C000 shows that same page. B8
    // erases the page selected at 0030, and neither it nor B6 touches the monitor's code from
    // F800.
    expectExchanges(sim, {
        {"first wake-up reports the power-on reset", {0x0D}, {0xE0, 0x0C, 0x3E}},
        {"the next wake-up: stopped", {0x0D}, Done},
        {"no user reset vector: PC at the monitor's entry, CCR 0xD0", {0xA9}, registers(0, 0xF800, 0, 0, 0, 0xD0)},
        {"part id", {0xA3, 0x00, 0x1A}, withDone({0x01, 0x04})},
        {"part id is read-only", {0xA4, 0x00, 0x1A, 0x00, 0x00}, Done},
        {"part id kept", {0xA3, 0x00, 0x1A}, withDone({0x01, 0x04})},
        {"RAM byte write", {0xA2, 0x20, 0x00, 0x5A}, Done},
        {"RAM byte read", {0xA1, 0x20, 0x00}, withDone({0x5A})},
        {"RAM word write", {0xA4, 0x3F, 0xFE, 0x12, 0x34}, Done},
        {"RAM word read", {0xA3, 0x3F, 0xFE}, withDone({0x12, 0x34})},
        {"RAM block write", {0xA8, 0x22, 0x00, 0x02, 0x01, 0x02, 0x03}, Done},
        {"RAM block read", {0xA7, 0x22, 0x00, 0x02}, withDone({0x01, 0x02, 0x03})},
        {"unmapped space reads 0", {0xA1, 0x10, 0x00}, withDone({0x00})},
        {"erased flash", {0xA3, 0xC0, 0x00}, withDone({0xFF, 0xFF})},
        {"flash byte write refused", {0xA2, 0xC0, 0x00, 0x00}, {0xE4, 0x00, 0x3E}},
        {"flash word write refused", {0xA4, 0x40, 0x00, 0x12, 0x34}, {0xE4, 0x00, 0x3E}},
        {"flash untouched", {0xA3, 0x40, 0x00}, withDone({0xFF, 0xFF})},
        {"block programs flash", {0xA8, 0xC0, 0x00, 0x01, 0x12, 0x34}, Done},
        {"programmed", {0xA3, 0xC0, 0x00}, withDone({0x12, 0x34})},
        {"a 0 bit cannot go back to 1", {0xA8, 0xC0, 0x00, 0x00, 0x13}, {0xE3, 0x00, 0x3E}},
        {"clearing one more bit is fine", {0xA8, 0xC0, 0x00, 0x00, 0x10}, Done},
        {"the monitor's code is protected", {0xA8, 0xF8, 0x00, 0x00, 0x00}, {0xE4, 0x00, 0x3E}},
        {"the monitor's code", {0xA7, 0xF8, 0x00, 0x02}, withDone({0xCF, 0x40, 0x00})},
        {"the monitor's reset vector", {0xA3, 0xFF, 0xFE}, withDone({0xF8, 0x00})},
        {"select page 3D", {0xA2, 0x00, 0x30, 0x3D}, Done},
        {"page register", {0xA1, 0x00, 0x30}, withDone({0x3D})},
        {"program page 3D in the window", {0xA8, 0x80, 0x00, 0x00, 0xAA}, Done},
        {"select page 3C", {0xA2, 0x00, 0x30, 0x3C}, Done},
        {"page 3C is another page", {0xA1, 0x80, 0x00}, withDone({0xFF})},
        {"program page 3C", {0xA8, 0xBF, 0xFF, 0x00, 0x3C}, Done},
        {"erase page 3C", {0xB8}, Done},
        {"page 3C erased", {0xA1, 0xBF, 0xFF}, withDone({0xFF})},
        {"select page 3D again", {0xA2, 0x00, 0x30, 0x3D}, Done},
        {"page 3D kept", {0xA1, 0x80, 0x00}, withDone({0xAA})},
        {"select page 3F", {0xA2, 0x00, 0x30, 0x3F}, Done},
        {"page 3F in the window", {0xA3, 0x80, 0x00}, withDone({0x10, 0x34})},
        {"erase page 3F", {0xB8}, Done},
        {"page 3F erased", {0xA3, 0xC0, 0x00}, withDone({0xFF, 0xFF})},
        {"the monitor's code kept", {0xA1, 0xF8, 0x00}, withDone({0xCF})},
        {"program page 3E", {0xA8, 0x40, 0x00, 0x00, 0x00}, Done},
        {"erase all", {0xB6}, Done},
        {"page 3E erased", {0xA1, 0x40, 0x00}, withDone({0xFF})},
        {"page 3D erased", {0xA1, 0x80, 0x00}, withDone({0xFF})},
        {"the monitor's code kept by erase all", {0xA1, 0xFF, 0xFF}, withDone({0x00})},
        {"unknown command", {0x55}, {0xE1, 0x00, 0x3E}},
        {"write PC", {0xAB, 0x40, 0x93}, Done},
        {"write CCR", {0xAF, 0x00}, Done},
        {"registers", {0xA9}, registers(0, 0x4093, 0, 0, 0, 0x00)},
    });
}

TEST(SimMonitor, StepRunBreakpointAndHalt)
{
    SimProcess sim;
    // 2100 INCA; 2101 BRA 2100; 2103 BGND; 2104 LDS #$3F00; 2107 SWI; 2108 BGND
    const Exchange loadProgram = {
        "program in RAM", {0xA8, 0x21, 0x00, 0x08, 0x42, 0x20, 0xFD, 0x00, 0xCF, 0x3F, 0x00, 0x3F, 0x00}, Done};
    std::vector<Exchange> table = {
        {"wake-up", {0x0D}, {0xE0, 0x0C, 0x3E}},
        loadProgram,
        {"PC to the program", {0xAB, 0x21, 0x00}, Done},
        {"CCR cleared", {0xAF, 0x00}, Done},
        {"step reports 04", {0xB2}, {0xE0, 0x04, 0x3E}},
        {"INCA done", {0xA9}, registers(0, 0x2101, 0, 0, 0x0100, 0x00)},
        {"step the branch", {0xB2}, {0xE0, 0x04, 0x3E}},
        {"back at 2100", {0xA9}, registers(0, 0x2100, 0, 0, 0x0100, 0x00)},
    };
    table.insert(table.end(), armBreakpointAt2101.begin(), armBreakpointAt2101.end());
    table.insert(table.end(), {
        {"run, then the breakpoint reports 08", {0xB1}, {0xE0, 0x01, 0x3E, 0xE0, 0x08, 0x3E}},
        {"stopped at the breakpoint", {0xA9}, registers(0, 0x2101, 0, 0, 0x0200, 0x00)},
        {"run on from the breakpoint: once round the loop", {0xB1}, {0xE0, 0x01, 0x3E, 0xE0, 0x08, 0x3E}},
        {"one more INCA", {0xA9}, registers(0, 0x2101, 0, 0, 0x0300, 0x00)},
        {"disarm: comparator C off", {0xA2, 0x00, 0x28, 0x00}, Done},
        {"run", {0xB1}, {0xE0, 0x01, 0x3E}},
        {"wake-up while running", {0x0D}, {0xE0, 0x01, 0x3E}},
        {"memory read needs a stopped target", {0xA1, 0x21, 0x00}, {0xE2, 0x01, 0x3E}},
        {"registers need a stopped target", {0xA9}, {0xE2, 0x01, 0x3E}},
        {"step needs a stopped target", {0xB2}, {0xE2, 0x01, 0x3E}},
        {"block write needs a stopped target", {0xA8, 0x20, 0x00, 0x00, 0x00}, {0xE2, 0x01, 0x3E}},
        {"halt reports 02", {0xB3}, {0xE0, 0x02, 0x3E}},
        {"halt when stopped", {0xB3}, Done},
        {"stopped in the loop", {0xA1, 0x21, 0x00}, withDone({0x42})},
        {"PC to the BGND", {0xAB, 0x21, 0x03}, Done},
        {"BGND in a running program stops it with 08", {0xB1}, {0xE0, 0x01, 0x3E, 0xE0, 0x08, 0x3E}},
    });
    expectExchanges(sim, table);
    EXPECT_EQ(stackAndPc(sim), "SP 0000 PC 2104") << "PC past the BGND";
    expectExchanges(sim, {{"SWI enters the monitor, which stops with 08", {0xB1}, {0xE0, 0x01, 0x3E, 0xE0, 0x08, 0x3E}}});
    EXPECT_EQ(stackAndPc(sim), "SP 3EF7 PC F807") << "in the monitor, the program's registers stacked";
    expectExchanges(sim, {{"running on returns to the program", {0xB1}, {0xE0, 0x01, 0x3E, 0xE0, 0x08, 0x3E}}});
    EXPECT_EQ(stackAndPc(sim), "SP 3F00 PC 2109") << "back from the SWI, past the next BGND";
}

TEST(SimMonitor, DemoImageResetStepAndRun)
{
    SimProcess sim({"--image", demoImagePath()});
    // The squares 1, 4, 9 up to 64 add up to 204, which is 0x00CC, and the latest is 0x40. The
    // zero loaded into Y sets Z, so CCR goes from D0 to D4, and the nonzero table address in X
    // clears it again. Page 3F holds the user's vector at F7FE, so once that page is erased a
    // reset starts at the monitor's entry F800 instead.
    std::vector<Exchange> table = {
        {"wake-up after power-on", {0x0D}, {0xE0, 0x0C, 0x3E}},
        {"PC from the user's reset vector at F7FE", {0xA9}, registers(0, 0x4093, 0, 0, 0, 0xD0)},
        {"the vector", {0xA3, 0xF7, 0xFE}, withDone({0x40, 0x93})},
        {"step LDS", {0xB2}, {0xE0, 0x04, 0x3E}},
        {"SP set", {0xA9}, registers(0x3F80, 0x4096, 0, 0, 0, 0xD0)},
        {"step LDY #0", {0xB2}, {0xE0, 0x04, 0x3E}},
        {"Z set", {0xA9}, registers(0x3F80, 0x4099, 0, 0, 0, 0xD4)},
        {"step STY", {0xB2}, {0xE0, 0x04, 0x3E}},
        {"step LDX #squares", {0xB2}, {0xE0, 0x04, 0x3E}},
        {"X at the table", {0xA9}, registers(0x3F80, 0x409F, 0, 0x4035, 0, 0xD0)},
        {"breakpoint at the end of a pass", {0xA4, 0x00, 0x26, 0x40, 0xB2}, Done},
        {"breakpoint control", {0xA2, 0x00, 0x28, 0x0C}, Done},
        {"breakpoint armed", {0xA2, 0x00, 0x20, 0xE0}, Done},
        {"run to it", {0xB1}, {0xE0, 0x01, 0x3E, 0xE0, 0x08, 0x3E}},
        {"sum of the squares 1..64", {0xA3, 0x20, 0x02}, withDone({0x00, 0xCC})},
        {"latest square", {0xA1, 0x20, 0x00}, withDone({0x40})},
        {"reset is acknowledged", {0xB4}, Done},
        {"the first wake-up after it reports 0C", {0x0D}, {0xE0, 0x0C, 0x3E}},
        {"only the first", {0x0D}, Done},
        {"reset values, PC from F7FE", {0xA9}, registers(0, 0x4093, 0, 0, 0, 0xD0)},
        {"breakpoint disarmed by the reset", {0xA1, 0x00, 0x20}, withDone({0x00})},
        {"select page 3F", {0xA2, 0x00, 0x30, 0x3F}, Done},
        {"erase it with the vector", {0xB8}, Done},
        {"reset", {0xB4}, Done},
        {"wake-up", {0x0D}, {0xE0, 0x0C, 0x3E}},
        {"no vector: the monitor's entry", {0xA9}, registers(0, 0xF800, 0, 0, 0, 0xD0)},
    };
    expectExchanges(sim, table);
}

TEST(SimMonitor, InjectedFaults)
{
    struct FaultCase {
        std::vector<std::string> arguments;
        std::vector<Exchange> exchanges;
    };
    // The block at C00F puts 0x22 on the faulty byte C010, which then reads 0x23. With "program"
    // the block stops there with E3 and C011 stays FF; with "corrupt" it reports success and goes
    // on to write 0x33. "drop:2" loses the second and fourth of four wake-ups, so two replies come
    // back. The error code is E9 unless one is given, and the hex numbers may be bare or start
    // with 0x or $.
    const std::vector<FaultCase> cases = {
        {{"--fault", "error:A9"},
         {{"A9 answered with the default error", {0xA9}, {0xE9, 0x00, 0x3E}},
          {"other commands unaffected", {0xA1, 0x00, 0x1A}, withDone({0x01})}}},
        {{"--fault", "error:0xB8=E5", "--fault", "error:$b6=e6"},
         {{"B8 with its error", {0xB8}, {0xE5, 0x00, 0x3E}}, {"B6 with its error", {0xB6}, {0xE6, 0x00, 0x3E}}}},
        {{"--fault", "program:C010"},
         {{"block stops at the weak byte", {0xA8, 0xC0, 0x0F, 0x02, 0x11, 0x22, 0x33}, {0xE3, 0x00, 0x3E}},
          {"byte before it programmed", {0xA1, 0xC0, 0x0F}, withDone({0x11})},
          {"the weak byte programmed wrong", {0xA1, 0xC0, 0x10}, withDone({0x23})},
          {"the byte after it untouched", {0xA1, 0xC0, 0x11}, withDone({0xFF})}}},
        {{"--fault", "corrupt:C010"},
         {{"the block reported done", {0xA8, 0xC0, 0x0F, 0x02, 0x11, 0x22, 0x33}, {0xE0, 0x00, 0x3E}},
          {"the byte reads back wrong", {0xA1, 0xC0, 0x10}, withDone({0x23})},
          {"the byte after it programmed", {0xA1, 0xC0, 0x11}, withDone({0x33})}}},
        {{"--fault", "drop:2"},
         {{"every second byte lost", {0x0D, 0x0D, 0x0D, 0x0D}, {0xE0, 0x0C, 0x3E, 0xE0, 0x00, 0x3E}}}},
        {{"--fault", "silence:4"}, {{"the first tail", {0x0D}, {0xE0, 0x0C, 0x3E}}}},
    };
    for (const FaultCase& faultCase : cases) {
        // The second argument is the fault itself, so each case needs at least two.
        SCOPED_TRACE(faultCase.arguments[1]);
        SimProcess sim(faultCase.arguments);
        expectExchanges(sim, faultCase.exchanges);
    }
    // The table's row covers only the three bytes before the limit. Here the second wake-up's
    // reply is cut after its first byte, the fourth in all, so three are asked for and only E0
    // arrives.
    SimProcess silent({"--fault", "silence:4"});
    silent.exchange({0x0D}, 3);
    silent.send({0x0D});
    EXPECT_EQ(hexText(silent.receive(3, 200)), "E0") << "silent after four bytes";
}

TEST(SimMonitor, TerminalClosedAndOpenedAgain)
{
    SimProcess sim;
    // These exchanges also let the board hear from the opener, which has to happen before the
    // exclusive mode is checked.
    expectExchanges(sim, {{"wake-up", {0x0D}, {0xE0, 0x0C, 0x3E}}, {"RAM write", {0xA2, 0x20, 0x00, 0x77}, Done}});
    // The board lifts the exclusive mode once it hears from the opener, so
    // that the next debugger can open the device after this one.
    EXPECT_FALSE(sim.terminalExclusive());
    for (int opening = 0; opening < 3; ++opening) {
        sim.closeTerminal();
        sim.openTerminal();
        // The wake-up answers 00 and not 0C, so closing the terminal did not restart the board,
        // and the byte 0x77 is still there.
        expectExchanges(sim, {{"wake-up after opening again", {0x0D}, Done},
                              {"the board kept its memory", {0xA1, 0x20, 0x00}, withDone({0x77})}});
    }
}

TEST(SimMonitor, LinkMadeAndRemovedAtExit)
{
    // An array and not a pointer to a literal, because mkdtemp writes the final name into it.
    char dir[] = "/tmp/harnox-sim-link-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string link = std::string(dir) + "/board";
    {
        // The inner scope ends the process before the link is looked for.
        SimProcess sim({"--link", link});
        ASSERT_TRUE(sim.started());
        char target[256] = {};
        // readlink adds no terminator; the zeroed buffer and the byte held back supply it.
        ASSERT_GT(readlink(link.c_str(), target, sizeof target - 1), 0);
        EXPECT_EQ(std::string(target), sim.devicePath());
        EXPECT_EQ(sim.stop(), 0);
    }
    struct stat status {};
    // lstat looks at the link itself. stat would follow it and also fail on a link left behind
    // whose device is gone.
    EXPECT_NE(lstat(link.c_str(), &status), 0) << "link removed at exit";
    rmdir(dir);
}

// SIGHUP (the terminal it was started from closed) ends it as SIGTERM does.
TEST(SimMonitor, HangUpEndsItCleanlyWithItsLinkRemoved)
{
    TempDir folder("harnox-sim-link");
    const std::string link = (folder.path() / "board").string();
    SimProcess sim({"--link", link});
    ASSERT_TRUE(sim.started());
    EXPECT_EQ(sim.stop(SIGHUP), 0);
    struct stat status {};
    EXPECT_NE(lstat(link.c_str(), &status), 0) << "link removed at exit";
}

// A link at the path is replaced only when it leads to a pseudo-terminal:
// one an earlier board left behind, whether its device is gone or its number
// given again. Any other link is the user's and is kept.
TEST(SimMonitor, OnlyALinkToAPseudoTerminalIsReplaced)
{
    TempDir folder("harnox-sim-link");
    const std::string notes = (folder.path() / "notes").string();
    std::ofstream(folder.path() / "notes.txt") << "kept";
    for (const char* option : {"--link", "--console"}) {
        SCOPED_TRACE(option);
        const std::string link = (folder.path() / "board").string();
        ASSERT_EQ(symlink("notes.txt", notes.c_str()), 0);
        const SimRefusal refusal = runSimToRefusal({option, notes});
        EXPECT_EQ(refusal.status, 1);
        EXPECT_EQ(refusal.errors, "harnox-sim: cannot make the link " + notes +
                                      ": it is there, leading to notes.txt, not to a pseudo-terminal\n");
        char target[256] = {};
        EXPECT_EQ(readlink(notes.c_str(), target, sizeof target - 1), 9);
        EXPECT_STREQ(target, "notes.txt") << "the user's link kept";
        unlink(notes.c_str());

        ASSERT_EQ(symlink("/dev/pts/999999", link.c_str()), 0);
        {
            SimProcess gone({option, link});
            ASSERT_TRUE(gone.started());
            std::fill(std::begin(target), std::end(target), '\0');
            ASSERT_GT(readlink(link.c_str(), target, sizeof target - 1), 0);
            EXPECT_STRNE(target, "/dev/pts/999999") << "a dangling link replaced";
            // A board killed leaves its link; the next one takes the path over.
            gone.killAtOnce();
            SimProcess next({option, link});
            ASSERT_TRUE(next.started());
        }
        struct stat status {};
        EXPECT_NE(lstat(link.c_str(), &status), 0) << "link removed at exit";
    }
}

// The image is read before the board serves: what is no regular file is
// refused at once, as harnox refuses it, instead of waiting for a FIFO's
// writer or serving a folder's or a device's nothing as an erased flash.
TEST(SimMonitor, AnImageThatIsNoRegularFileIsRefusedAtOnce)
{
    TempDir folder("harnox-sim-image");
    const std::string fifo = (folder.path() / "image.fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        const char* reason;
    } images[] = {
        {fifo, "not a regular file (a FIFO)"},
        {folder.path().string(), "not a regular file (a folder)"},
        {"/dev/null", "not a regular file (a device)"},
        {(folder.path() / "none.s19").string(), "No such file or directory"},
    };
    for (const auto& image : images) {
        const SimRefusal refusal = runSimToRefusal({"--image", image.path});
        EXPECT_EQ(refusal.status, 1) << image.path;
        EXPECT_EQ(refusal.errors, "harnox-sim: " + image.path + ": the file cannot be opened: " + image.reason + ".\n");
    }
}

// Arguments that are refused end with 2, and an image that cannot be read ends with 1. The address
// 10000 is hex, one past the 16-bit space.
TEST(SimMonitor, CommandLine)
{
    EXPECT_EQ(runSimToEnd({"--help"}), 0);
    EXPECT_EQ(runSimToEnd({"--fault", "program:10000"}), 2);
    EXPECT_EQ(runSimToEnd({"--fault", "drop:0"}), 2);
    EXPECT_EQ(runSimToEnd({"--fault", "loud:3"}), 2);
    EXPECT_EQ(runSimToEnd({"--frobnicate"}), 2);
    EXPECT_EQ(runSimToEnd({"--image", "/nonexistent/ETHERNET.s19"}), 1);
}
