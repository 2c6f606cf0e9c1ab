// The reply parser and the debug commands against a scripted monitor on a
// pseudo-terminal, through the real serial link.
#include <gtest/gtest.h>

#include <cstring>

#include "app/main_window_proc.h"
#include "link/target_state.h"
#include "link/timed_steps.h"
#include "resources/resource_ids.h"
#include "tests/support/link_fixture.h"

namespace {

const char* Registers = "3F 80 40 93 00 11 00 22 12 34 D0"; // SP PC IY IX D CCR
// The three-byte tail that follows a reply's data: error code, status, prompt. The prompt value 3E
// also serves below as a page number, so only the reply state tells data from tail.
const char* Done = "E0 00 3E";

class ReplyParser : public LinkFixture {
protected:
    // F11 and the monitor's answers up to the request for the first code byte.
    void stepToFirstCodeByte()
    {
        key(VirtualKeyF11);
        reply("E0 04 3E");
        reply(Registers);
        reply(Done);
        reply("3E");
        reply(Done);
    }
};

// Each request waits for the full tail of the reply before it, so data and tail are fed separately
// to show which of them triggers the next frame.
TEST_F(ReplyParser, SingleStepTraceByteForByte)
{
    key(VirtualKeyF11);
    EXPECT_EQ(sent(), "B2");
    reply("E0 04 3E");
    EXPECT_EQ(sent(), "A9");
    reply(Registers);
    // All eleven register bytes are in, yet the page request must wait for the tail.
    EXPECT_EQ(sent(), "");
    reply(Done);
    EXPECT_EQ(sent(), "A1 00 30");
    reply("3E");
    reply(Done);
    EXPECT_EQ(sent(), "A1 40 93");
    reply("86");
    reply(Done);
    // The second code byte is read at PC plus codeByteIndex: 4093 + 1 = 4094. It is asked for
    // because opcode 86 needs one operand byte.
    EXPECT_EQ(sent(), "A1 40 94");
    EXPECT_TRUE(platform_.paintings.empty());
    // The operand completes the instruction, so the window is painted on this byte and not on the
    // tail. The tail then arrives in Idle and sends nothing.
    reply("12");
    EXPECT_EQ(platform_.paintings.size(), 1u);
    reply(Done);
    EXPECT_EQ(sent(), "");

    EXPECT_EQ(ts_.replyState, ReplyState::Idle);
    EXPECT_EQ(ts_.currentPage, 0x3E);
    EXPECT_EQ(ts_.registersValid, 1);
    EXPECT_EQ(ts_.codeByteIndex, 0);
    EXPECT_EQ(ts_.registers.bytes[PcOffset], 0x40);
    EXPECT_STREQ(target_.pcDecoder.instructionText, "LDAA #12 [ 86 12 ]");
}

TEST_F(ReplyParser, StopReportInEveryTailReadingState)
{
    const ReplyState states[] = {ReplyState::Idle, ReplyState::AwaitPromptForPage,
                                 ReplyState::AwaitPromptForCodeByte, ReplyState::ArmBreakpoint1,
                                 ReplyState::ArmBreakpoint2};
    // The state is forced by hand, so each pairing of state and tail starts alike, whatever the
    // previous pass left behind. The last tail has E5 in front: the stop status counts even with
    // an error code other than E0.
    for (ReplyState state : states) {
        for (const char* tail : {"E0 02 3E", "E0 04 3E", "E0 08 3E", "E0 0C 3E", "E5 08 3E"}) {
            ts_.replyState = state;
            ts_.codeByteIndex = 2;
            ts_.registers.bytes[0] = 0x55;
            ts_.previousRegisters.bytes[0] = 0;
            reply(tail);
            EXPECT_EQ(sent(), "A9") << tail;
            EXPECT_EQ(ts_.replyState, ReplyState::AwaitStopRegisters) << tail;
            // The old registers must be saved before the new ones arrive, since the register bytes
            // then overwrite them.
            EXPECT_EQ(ts_.previousRegisters.bytes[0], 0x55);
            EXPECT_EQ(ts_.codeByteIndex, 0);
        }
    }
}

TEST_F(ReplyParser, OtherStatusesAndBrokenTailsDoNothing)
{
    for (const char* tail : {"E0 01 3E", "E0 03 3E", "E0 0D 3E", "E7 00 3E", "E8 00 3E", "E0 00 00",
                             "3E", "E0 E0 00 3E", "41 42"}) {
        // In this state an accepted E0 00 3E would send A1 00 30, so silence proves that the tail
        // was rejected.
        ts_.replyState = ReplyState::AwaitPromptForPage;
        reply(tail);
        EXPECT_EQ(sent(), "") << tail;
        EXPECT_EQ(ts_.replyState, ReplyState::AwaitPromptForPage) << tail;
        // Rejected bytes must not stay in the buffer, or they would shift the next tail. E0 E0 00
        // 3E contains a good tail from its second byte on, but it is not searched for one.
        EXPECT_EQ(target_.replyCount, 0) << tail;
    }
    // An error code outside programming reads as no error.
    reply("E3 00 3E");
    EXPECT_EQ(sent(), "A1 00 30");
}

TEST_F(ReplyParser, ReadRegistersPaintsOnceAfterTheEleventhByte)
{
    command(CommandReadRegisters);
    EXPECT_EQ(sent(), "A9");
    EXPECT_EQ(ts_.replyState, ReplyState::AwaitRegisters);
    reply("3F 80 40 93 00 11 00 22 12 34");
    EXPECT_TRUE(platform_.paintings.empty());
    // replyCount is the number of data bytes so far; the eleventh ends the read at once, without
    // waiting for the tail.
    EXPECT_EQ(target_.replyCount, 10);
    reply("D0");
    EXPECT_EQ(platform_.paintings.size(), 1u);
    EXPECT_EQ(ts_.replyState, ReplyState::Idle);
    reply(Done);
    EXPECT_EQ(sent(), "");
    EXPECT_EQ(platform_.paintings.size(), 1u);
    EXPECT_EQ(ts_.registers.bytes[CcrOffset], 0xD0);
}

// The stop sequence's instruction belongs to the PC it read it at: a Read
// Registers that brings another PC (the board's SET PC, say) paints that it
// is not read there, and asks for nothing more.
TEST_F(ReplyParser, ReadRegistersAtAnotherPcPaintsTheInstructionAsNotRead)
{
    stepToFirstCodeByte();
    reply("86");
    reply(Done);
    reply("12");
    reply(Done);
    EXPECT_EQ(sent(), "B2 A9 A1 00 30 A1 40 93 A1 40 94");
    EXPECT_EQ(target_.pcInstructionAddress, 0x4093);
    for (const auto& [registers, line] : {std::pair{"3F 80 40 96 00 11 00 22 12 34 D0", "- at 4096: not read; step or List Code"},
                                          {Registers, "LDAA #12 [ 86 12 ]"}}) {
        command(CommandReadRegisters);
        EXPECT_EQ(sent(), "A9");
        reply(registers);
        reply(Done);
        EXPECT_EQ(sent(), "");
        EXPECT_EQ(platform_.paintings.back()[6].text, line);
    }
}

TEST_F(ReplyParser, ReadPartIdTakesTwoBytes)
{
    command(CommandReadPartId);
    // The frame starts out as A3 00 00, so the command itself has to fill in the 1A.
    EXPECT_EQ(sent(), "A3 00 1A");
    reply("12");
    EXPECT_EQ(target_.replyCount, 1);
    reply("34");
    EXPECT_EQ(ts_.replyState, ReplyState::Idle);
    reply(Done);
    EXPECT_EQ(sent(), "");
}

TEST_F(ReplyParser, ListCodeReadsOneHundredBytesAtPc)
{
    ts_.registers.bytes[PcOffset] = 0x40;
    ts_.registers.bytes[PcOffset + 1] = 0x93;
    command(CommandListCode);
    // The last byte is the count less one: hex 63 is 99, for 100 bytes.
    EXPECT_EQ(sent(), "A7 40 93 63");
    reply(Bytes(99, 0xA7));
    EXPECT_EQ(ts_.listingCount, 99);
    EXPECT_TRUE(platform_.paintings.empty());
    // One chunk crosses the end of the block: A7 is byte 100 and completes the listing, and E0
    // already belongs to the tail.
    reply("A7 E0");
    EXPECT_EQ(ts_.listingCount, 100);
    EXPECT_EQ(ts_.listingAddress[0], 0x40);
    EXPECT_EQ(ts_.listingAddress[1], 0x93);
    EXPECT_EQ(platform_.paintings.size(), 1u);
    EXPECT_EQ(target_.replyCount, 1); // the tail's first byte, now read in Idle
}

TEST_F(ReplyParser, DisplayMemoryGoesOnWithTheStoredAddressAfterCancel)
{
    platform_.answerNextDialog({{{ControlAddressEdit, "12345"}}, DialogOk});
    command(CommandDisplayMemory);
    // Only the low 16 bits of the typed address are kept: 12345 becomes 2345.
    EXPECT_EQ(sent(), "A7 23 45 63");
    reply(Bytes(100, 0x5A));
    EXPECT_EQ(ts_.dumpCount, 100);
    EXPECT_EQ(ts_.replyState, ReplyState::Idle);

    platform_.answerNextDialog({{{ControlAddressEdit, "2000"}}, DialogCancel});
    // Cancel drops the typed 2000 but still starts a read, at the stored address and with the dump
    // count back at zero.
    command(CommandDisplayMemory);
    EXPECT_EQ(sent(), "A7 23 45 63");
    EXPECT_EQ(ts_.dumpCount, 0);
    EXPECT_EQ(platform_.dialogs.back().shown[ControlAddressEdit], "2345");
}

TEST_F(ReplyParser, SetBreakpointSendsItsThreeFrames)
{
    platform_.answerNextDialog({{{ControlAddressEdit, "12345"}}, DialogOk});
    command(CommandSetBreakpoint);
    EXPECT_EQ(sent(), "A4 00 26 23 45");
    reply(Done);
    EXPECT_EQ(sent(), "A2 00 28 0C");
    reply(Done);
    EXPECT_EQ(sent(), "A2 00 20 E0");
    // Idle is reached as soon as the third frame is sent, before its own tail comes in. The stored
    // address keeps all of 12345, although the frame carries only 23 45.
    EXPECT_EQ(ts_.replyState, ReplyState::Idle);
    EXPECT_EQ(ts_.breakpointAddress, 0x12345);

    // Cancel sends the stored address again; a stop report leaves it half-armed.
    platform_.answerNextDialog({{{ControlAddressEdit, "4000"}}, DialogCancel});
    command(CommandSetBreakpoint);
    EXPECT_EQ(sent(), "A4 00 26 23 45");
    reply("E0 08 3E");
    EXPECT_EQ(sent(), "A9");
    reply(Registers);
    // This tail now ends the register read, so it leads to the page request and the remaining two
    // breakpoint frames are not sent.
    reply(Done);
    EXPECT_EQ(sent(), "A1 00 30");
}

TEST_F(ReplyParser, BankAndWriteByteSendOnlyAfterOk)
{
    platform_.answerNextDialog({{{ControlAddressEdit, "1234"}}, DialogOk});
    command(CommandSetMemoryBank);
    // The bank is one byte, so 1234 is cut to 34; likewise the value 1AB below is cut to AB.
    EXPECT_EQ(sent(), "A2 00 30 34");
    EXPECT_EQ(ts_.replyState, ReplyState::SwallowReplyByte);
    reply(Done);
    EXPECT_EQ(ts_.replyState, ReplyState::Idle);

    platform_.answerNextDialog({{{ControlAddressEdit, "2000"}, {ControlValueEdit, "1AB"}}, DialogOk});
    command(CommandWriteByte);
    EXPECT_EQ(sent(), "A2 20 00 AB");
    EXPECT_EQ(platform_.dialogs.back().focusedItem, ControlValueEdit);
    reply(Done);

    // Unlike Display Memory and Set Breakpoint, these two commands do nothing on Cancel. The state
    // set here is one they would overwrite if they went on, and the stored bank and address must
    // survive as well.
    ts_.replyState = ReplyState::AwaitPromptForPage;
    platform_.answerNextDialog({{{ControlAddressEdit, "77"}}, DialogCancel});
    command(CommandSetMemoryBank);
    platform_.answerNextDialog({{{ControlAddressEdit, "3000"}, {ControlValueEdit, "55"}}, DialogCancel});
    command(CommandWriteByte);
    EXPECT_EQ(sent(), "");
    EXPECT_EQ(ts_.replyState, ReplyState::AwaitPromptForPage);
    EXPECT_EQ(ts_.bankValue[1], 0x34);
    EXPECT_EQ(ts_.writeAddress[0], 0x20);
}

TEST_F(ReplyParser, CommandsWithoutAReplyStateSendOneFrame)
{
    const struct {
        int id;
        const char* frame;
    } table[] = {
        {CommandRun, "B1"},        {CommandHalt, "B3"},     {CommandSingleStep, "B2"},
        {CommandSetPc, "AB 40 93"}, {CommandClearCcr, "AF 00"}, {CommandGetMemoryMap, ""},
    };
    for (const auto& row : table) {
        // A marker state that none of these commands may touch. Get Memory Map is handled too, but
        // sends no frame.
        ts_.replyState = ReplyState::AwaitMemoryDump;
        command(row.id);
        EXPECT_EQ(sent(), row.frame) << row.id;
        EXPECT_EQ(ts_.replyState, ReplyState::AwaitMemoryDump);
    }
    key(VirtualKeyF10);
    EXPECT_EQ(sent(), "B2");
    EXPECT_FALSE(handleMenuCommand(target_, 32787));
    EXPECT_FALSE(handleMenuCommand(target_, 32789));
    EXPECT_FALSE(handleKeyDown(target_, 'Q'));
}

TEST_F(ReplyParser, ResetSendsTheWakeUpByte500MillisecondsLater)
{
    command(CommandReset);
    EXPECT_EQ(sent(), "B4");
    EXPECT_TRUE(commandsHeld(target_));
    // Time moves only through this fake clock, and the step runs only when runDueSteps is called:
    // not at 499, but at exactly 500. Commands are held until then.
    platform_.clock = 499;
    runDueSteps(target_);
    EXPECT_EQ(sent(), "");
    platform_.clock = 500;
    runDueSteps(target_);
    EXPECT_EQ(sent(), "0D");
    EXPECT_FALSE(commandsHeld(target_));
}

TEST_F(ReplyParser, ACommandTakesOverTheRestOfAnotherReply)
{
    // Read Registers while a dump is arriving: the next 11 bytes are the block.
    platform_.answerNextDialog({{}, DialogOk});
    command(CommandDisplayMemory);
    reply(Bytes(50, 0x11));
    command(CommandReadRegisters);
    reply(Registers);
    // The dump stops at 50 of its 100 bytes, because the bytes that follow are counted towards the
    // registers.
    EXPECT_EQ(ts_.dumpCount, 50);
    EXPECT_EQ(ts_.registers.bytes[SpOffset], 0x3F);
    EXPECT_EQ(ts_.replyState, ReplyState::Idle);

    // One byte of an unfinished tail held: it stays byte 0 of the buffer.
    ts_.registers.bytes[0] = 0x99;
    reply("E0");
    command(CommandReadRegisters);
    // The held E0 already counts as one, so these ten bytes fill positions 1 to 10 and finish the
    // read at eleven. Position 0 of the registers is never written and keeps 99.
    reply("01 02 03 04 05 06 07 08 09 0A");
    EXPECT_EQ(ts_.registers.bytes[0], 0x99);
    EXPECT_EQ(ts_.registers.bytes[10], 0x0A);
    EXPECT_EQ(ts_.replyState, ReplyState::Idle);
}

TEST_F(ReplyParser, AbandonedStopSequenceNeverShiftsLaterReads)
{
    stepToFirstCodeByte();
    reply("B6"); // LDAA extended: two more bytes wanted
    EXPECT_EQ(ts_.codeByteIndex, 1);
    command(CommandListCode);
    // The first four frames are those left unread by the helper. The listing must start at PC
    // itself; an index left at 1 would show here as 40 94.
    EXPECT_EQ(sent(), "B2 A9 A1 00 30 A1 40 93 A7 40 93 63");
    EXPECT_EQ(ts_.codeByteIndex, 0);

    // Nor the next stop sequence's first read.
    reply(Bytes(100, 0xA7));
    // The first read of the new sequence must again be at 40 93, which needs the index back at
    // zero.
    stepToFirstCodeByte();
    EXPECT_EQ(sent(), "B2 A9 A1 00 30 A1 40 93");
}
} // namespace
