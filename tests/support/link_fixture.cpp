#include "tests/support/link_fixture.h"

#include "app/main_window_proc.h"
#include "app/outcome_notices.h"
#include "link/reply_parser.h"
#include "link/serial_link.h"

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

void LinkFixture::command(int commandId)
{
    mainWindowProc(target_, {MessageKind::Command, static_cast<uint32_t>(commandId)}, &symbols_);
}

void LinkFixture::key(uint32_t virtualKey) { mainWindowProc(target_, {MessageKind::KeyDown, virtualKey}, &symbols_); }
