// The window with the small program's symbols, against a scripted monitor:
// the BreakPoint dialog by name, the listing and the instruction line, a
// symbols file refused at start, and the symbols that "Program File..." of
// another program brings or keeps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/entry.h"
#include "app/job_title.h"
#include "resources/resource_ids.h"
#include "symbols/elf_image.h"
#include "tests/support/cpu12_program.h"
#include "tests/support/link_fixture.h"

namespace {
const char* Done = "E0 00 3E";

class SymbolicWindow : public LinkFixture {
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        ASSERT_TRUE(program_.built()) << program_.log();
        ElfError error;
        symbols_.table = std::make_unique<SymbolTable>();
        ASSERT_TRUE(loadSymbolTable(program_.elf().string().c_str(), *symbols_.table, error));
    }

    std::string setBreakpoint(const std::string& entry)
    {
        platform_.answerNextDialog({{{ControlAddressEdit, entry}}, DialogOk});
        command(CommandSetBreakpoint);
        return sent();
    }

    // The texts of the last painting at x, top to bottom.
    std::vector<std::string> paintedAt(int x)
    {
        std::vector<std::string> texts;
        for (const PaintedText& text : platform_.paintings.back()) {
            if (text.x == x) texts.push_back(text.text);
        }
        return texts;
    }

    Cpu12Program program_;
};

TEST_F(SymbolicWindow, ABreakpointByNameSendsTheFramesOfItsAddress)
{
    const struct {
        const char* entry;
        const char* frame;
    } cases[] = {
        {"loop+3", "A4 00 26 40 09"}, {"square", "A4 00 26 40 10"},     {" main ", "A4 00 26 40 00"},
        {"loop + 0x1", "A4 00 26 40 07"}, {"4010", "A4 00 26 40 10"},   {"0x12345", "A4 00 26 23 45"},
        {"COUNTER", "A4 00 26 20 00"},    {"-1", "A4 00 26 FF FF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(setBreakpoint(c.entry), c.frame) << c.entry;
        reply(Done);
        EXPECT_EQ(sent(), "A2 00 28 0C") << c.entry;
        reply(Done);
        EXPECT_EQ(sent(), "A2 00 20 E0") << c.entry;
        EXPECT_EQ(ts_.replyState, ReplyState::Idle);
    }
    // The dialog shows the address the name stood for; an empty entry is 0, as without symbols.
    setBreakpoint("loop+3");
    reply(Done);
    reply(Done);
    sent();
    platform_.answerNextDialog({{}, DialogCancel});
    command(CommandSetBreakpoint);
    EXPECT_EQ(platform_.dialogs.back().shown[ControlAddressEdit], "4009");
    EXPECT_EQ(sent(), "A4 00 26 40 09");
    reply(Done);
    reply(Done);
    sent();
    EXPECT_EQ(setBreakpoint(" "), "A4 00 26 00 00");
}

TEST_F(SymbolicWindow, AnUnknownNameGetsANoticeAndArmsNothing)
{
    setBreakpoint("loop");
    reply(Done);
    reply(Done);
    sent();
    ts_.replyState = ReplyState::AwaitMemoryDump;
    for (const char* entry : {"nosuch", "LOOP", "loop+G", "12G4", "loop+10000"}) {
        platform_.dialogs.clear();
        EXPECT_EQ(setBreakpoint(entry), "") << entry;
        ASSERT_EQ(platform_.dialogs.size(), 2u) << entry;
        EXPECT_EQ(platform_.dialogs[1].id, DialogUnknownSymbol);
        EXPECT_EQ(platform_.dialogs[1].shown[ControlNoticeText],
                  std::string("\"") + entry + "\" is no symbol of the program and no hexadecimal address.");
        EXPECT_EQ(ts_.breakpointAddress, 0x4006);
        EXPECT_EQ(ts_.replyState, ReplyState::AwaitMemoryDump);
    }
    // Cancel goes on with the stored address, as without symbols.
    platform_.answerNextDialog({{{ControlAddressEdit, "nosuch"}}, DialogCancel});
    command(CommandSetBreakpoint);
    EXPECT_EQ(sent(), "A4 00 26 40 06");

    // Without symbols an entry is read as a number, whatever it holds.
    symbols_.table.reset();
    EXPECT_EQ(setBreakpoint("12G4"), "A4 00 26 00 12");
    EXPECT_EQ(setBreakpoint("loop"), "A4 00 26 00 00");
}

TEST_F(SymbolicWindow, TheInstructionLineAndTheListingNameWhatTheyShow)
{
    key(VirtualKeyF11);
    reply("E0 04 3E");
    reply("3F 80 40 09 00 00 00 00 00 00 D0 E0 00 3E");
    reply("3E E0 00 3E");
    for (const char* byte : {"72 E0 00 3E", "20 E0 00 3E", "00 E0 00 3E"}) reply(byte);
    EXPECT_EQ(sent(), "B2 A9 A1 00 30 A1 40 09 A1 40 0A A1 40 0B");
    std::vector<std::string> view = paintedAt(200);
    ASSERT_EQ(view.size(), 8u);
    EXPECT_EQ(view[6], "INC 20 00 [ 72 20 00 ]");
    EXPECT_EQ(view[7], "loop+3  small.s:10  inc     COUNTER");

    // List Code at PC: the program's bytes from 4009 on.
    std::vector<LoadedSection> sections;
    ElfError error;
    ASSERT_TRUE(readElfImage(program_.elf().string().c_str(), sections, error));
    Bytes block(sections[0].bytes.begin() + 9, sections[0].bytes.end());
    block.resize(100, 0xA7);
    command(CommandListCode);
    EXPECT_EQ(sent(), "A7 40 09 63");
    reply(block);
    reply(Done);
    const std::vector<std::string> listing = paintedAt(500);
    ASSERT_GE(listing.size(), 10u);
    const char* const expected[] = {"INC 20 00 <COUNTER>      4009", "BNE F8 <loop>      400C", "BRA F0 <main>      400E",
                                    "square:", "LDAA 20 00 <COUNTER>      4010"};
    for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(listing[i], expected[i]);
    // The register view keeps its lines.
    EXPECT_EQ(paintedAt(200), view);
}

// Another program, whose labels stand where the small program has others.
const char* const OtherProgramSource = R"(        .globl  start
        .sect   .text
start:
        lds     #0x3F80
spin:
        bra     spin
)";

class ProgramFileSymbols : public LinkFixture {
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        ASSERT_TRUE(small_.built()) << small_.log();
        ASSERT_TRUE(other_.built()) << other_.log();
        std::filesystem::copy_file(other_.elf(), otherElf_);
        std::ofstream(records_) << "S1051000861252\r\nS9030000FC\r\n";
        // As the window starts with --symbols.
        readWindowSymbols(target_, symbols_, small_.elf().string().c_str());
        ASSERT_NE(symbols_.table, nullptr);
    }

    // "Program File..." with `path`, every frame of its erase and programming
    // answered as done; the notices it showed.
    std::vector<int> programFile(const std::filesystem::path& path)
    {
        platform_.dialogs.clear();
        platform_.answerNextFileDialog(path.string());
        command(CommandProgramFile);
        while (!sent().empty()) reply(Done);
        std::vector<int> notices;
        for (const DialogRecord& dialog : platform_.dialogs) notices.push_back(dialog.id);
        return notices;
    }

    std::string title()
    {
        showJobInTitle(target_);
        return platform_.title;
    }

    // The breakpoint's frame for `entry`; none for a name the symbols lack.
    std::string breakpointFrame(const std::string& entry)
    {
        platform_.answerNextDialog({{{ControlAddressEdit, entry}}, DialogOk});
        command(CommandSetBreakpoint);
        const std::string frame = sent();
        for (int tail = 0; tail < 2 && !frame.empty(); ++tail) {
            reply(Done);
            sent();
        }
        return frame;
    }

    Cpu12Program small_;
    Cpu12Program other_{{{"other.s", OtherProgramSource}}};
    const std::filesystem::path otherElf_ = other_.folder() / "other.elf";
    const std::filesystem::path records_ = other_.folder() / "blink.s19";
};

TEST_F(ProgramFileSymbols, AnElfFileBringsItsSymbolsAndAnSRecordFileKeepsThemWithOneNotice)
{
    EXPECT_EQ(title(), "Harnox - symbols of program.elf");
    EXPECT_EQ(breakpointFrame("square"), "A4 00 26 40 10");

    EXPECT_EQ(programFile(otherElf_), std::vector<int>{DialogDownloadDone});
    EXPECT_EQ(title(), "Harnox - symbols of other.elf");
    EXPECT_EQ(breakpointFrame("spin"), "A4 00 26 40 03");
    EXPECT_EQ(breakpointFrame("square"), "");
    // PC is named by the new program's label and line.
    key(VirtualKeyF11);
    for (const char* reply : {"E0 04 3E", "3F 80 40 03 00 00 00 00 00 00 D0 E0 00 3E", "3E E0 00 3E", "20 E0 00 3E",
                              "FE E0 00 3E"}) {
        this->reply(reply);
    }
    std::vector<std::string> view;
    for (const PaintedText& text : platform_.paintings.back()) {
        if (text.x == 200) view.push_back(text.text);
    }
    ASSERT_EQ(view.size(), 8u);
    EXPECT_EQ(view[7], "spin  other.s:6  bra     spin");

    // An S-record file holds no symbols: those in use stay, said once.
    EXPECT_EQ(programFile(records_), (std::vector<int>{DialogSymbolsMayNotMatch, DialogDownloadDone}));
    EXPECT_EQ(platform_.dialogs[0].shown[ControlNoticeText],
              "blink.s19 holds no symbols: the window goes on naming addresses by those of other.elf, which may no "
              "longer match the program. Program its ELF file to take its own.");
    EXPECT_EQ(title(), "Harnox - symbols of other.elf");
    EXPECT_EQ(breakpointFrame("spin"), "A4 00 26 40 03");
    EXPECT_EQ(programFile(records_), std::vector<int>{DialogDownloadDone});

    // New symbols are told again.
    EXPECT_EQ(programFile(small_.elf()), std::vector<int>{DialogDownloadDone});
    EXPECT_EQ(programFile(records_), (std::vector<int>{DialogSymbolsMayNotMatch, DialogDownloadDone}));
    EXPECT_EQ(title(), "Harnox - symbols of program.elf");
}

TEST(SymbolsAtStart, ARefusedFileGetsItsNoticeAndTheWindowGoesOnWithout)
{
    ScriptedPlatform platform;
    LinePeer peer;
    platform.queue({MessageKind::Command, CommandExit});
    EXPECT_EQ(harnoxEntry(peer.devicePath().c_str(), "/tmp/harnox-no-such.elf"), 0);
    ASSERT_EQ(platform.dialogs.size(), 1u);
    EXPECT_EQ(platform.dialogs[0].id, DialogSymbolsError);
    EXPECT_EQ(platform.dialogs[0].shown[ControlNoticeText],
              "/tmp/harnox-no-such.elf: the file cannot be opened: No such file or directory.");
    // The window went on: the wake-up byte, then Beenden.
    EXPECT_EQ(hexString(peer.receiveAll()), "0D");
    EXPECT_TRUE(platform.windowDestroyed);
}
} // namespace
