#include "tests/support/link_fixture.h"

#include <cstdio>

#include "app/main_window_proc.h"
#include "app/outcome_notices.h"
#include "link/reply_parser.h"
#include "link/serial_link.h"

namespace {
const char* Done = "E0 00 3E";

std::string hex(const std::vector<int>& bytes)
{
    std::string text;
    for (const int byte : bytes) {
        char digits[4];
        std::snprintf(digits, sizeof digits, "%02X", byte);
        text += (text.empty() ? "" : " ") + std::string(digits);
    }
    return text;
}
} // namespace

// The debug module with comparator C armed at 4016 (DBGC1 E0, DBGC2 0C):
// the sequence borrows A (B alongside at the same address).
const Exchanges comparatorsCheck = {
    {"A7 00 20 0F", std::string("E0 00 00 00 00 00 40 16 0C 00 00 00 00 00 00 00 ") + Done}};

Exchanges breakpointSaveAndArm(const std::string& at)
{
    return {{"A7 00 20 0F", std::string("E0 00 00 00 00 00 40 16 0C 00 00 00 00 00 00 00 ") + Done},
            {"A4 00 28 9C 00", Done},
            {"A4 00 2B " + at, Done},
            {"A4 00 2E " + at, Done}};
}

const Exchanges breakpointRestore = {{"A4 00 28 0C 00", Done}, {"A4 00 2B 00 00", Done}, {"A4 00 2E 00 00", Done}};

const Exchanges breakpointRestoreAfterReset = {{"A4 00 26 40 16", Done}, {"A4 00 28 0C 00", Done},
                                               {"A2 00 20 E0", Done}};

void LinkFixture::SetUp()
{
    target_.serialLink = openSerialLinkAt(peer_.devicePath().c_str());
    ASSERT_NE(target_.serialLink, InvalidSerialLink) << serialOpenError();
    target_.outcomeReceiver = [this](const Outcome& outcome) { showOutcome(target_, outcome); };
    platform_.createMainWindow("Harnox", "HARNOX",
                               [this](const Message& message) { return mainWindowProc(target_, message, &symbols_); });
}

void LinkFixture::TearDown()
{
    closeSerialLink(target_.serialLink);
    target_.serialLink = InvalidSerialLink;
}

void LinkFixture::reply(const char* hex) { reply(hexBytes(hex)); }

void LinkFixture::reply(const Bytes& bytes)
{
    peer_.send(bytes);
    // Every byte sent reaches the parser, however late the terminal hands it on.
    size_t taken = 0;
    while (taken < bytes.size() && serialWaitReadable(target_.serialLink, 2000)) {
        while (takeReplyByte(target_) >= 0) ++taken;
    }
}

void LinkFixture::pump()
{
    while (serialWaitReadable(target_.serialLink, 30)) drainSerialLink(target_);
}

std::string LinkFixture::sent() { return hexString(peer_.receiveAll(30)); }

void LinkFixture::expectFrames(const Exchanges& frames)
{
    for (const auto& [frame, answer] : frames) {
        ASSERT_EQ(sent(), frame);
        reply(answer.c_str());
    }
}

void LinkFixture::answerStopSequence(int pc, int sp, const std::vector<int>& code)
{
    ASSERT_EQ(sent(), "A9");
    reply((hex({sp >> 8, sp & 0xFF, pc >> 8, pc & 0xFF, 0, 0, 0, 0, 0, 0, 0xD0}) + " " + Done).c_str());
    ASSERT_EQ(sent(), "A1 00 30");
    reply((std::string("00 ") + Done).c_str());
    for (size_t i = 0; i < code.size(); ++i) {
        const int at = pc + static_cast<int>(i);
        ASSERT_EQ(sent(), "A1 " + hex({at >> 8, at & 0xFF}));
        reply((hex({code[i]}) + " " + Done).c_str());
    }
}

void LinkFixture::command(int commandId)
{
    mainWindowProc(target_, {MessageKind::Command, static_cast<uint32_t>(commandId)}, &symbols_);
}

void LinkFixture::key(uint32_t virtualKey) { mainWindowProc(target_, {MessageKind::KeyDown, virtualKey}, &symbols_); }
