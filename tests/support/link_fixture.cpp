#include "tests/support/link_fixture.h"

#include <unistd.h>

#include "app/main_loop.h"
#include "app/main_window_proc.h"
#include "link/frames.h"
#include "link/serial_link.h"
#include "link/target_state.h"
#include "views/code_listing.h"

void LinkFixture::SetUp()
{
    resetTargetState();
    resetFrames();
    resetMainLoop();
    resetInstructionDecoder(listingDecoder);
    serialLink = openSerialLinkAt(peer_.devicePath().c_str());
    ASSERT_NE(serialLink, InvalidSerialLink) << serialOpenError();
    platform_.createMainWindow("Harnox", "HARNOX", mainWindowProc);
}

void LinkFixture::TearDown()
{
    if (serialLink != InvalidSerialLink) ::close(serialLink);
    serialLink = InvalidSerialLink;
}

void LinkFixture::reply(const char* hex) { reply(hexBytes(hex)); }

void LinkFixture::reply(const Bytes& bytes)
{
    peer_.send(bytes);
    // Every byte sent reaches the parser, however late the terminal hands it on.
    size_t taken = 0;
    while (taken < bytes.size() && serialWaitReadable(serialLink, 2000)) {
        while (takeReplyByte() >= 0) ++taken;
    }
}

void LinkFixture::pump()
{
    while (serialWaitReadable(serialLink, 30)) drainSerialLink();
}

std::string LinkFixture::sent() { return hexString(peer_.receiveAll(30)); }

void LinkFixture::command(int commandId) { mainWindowProc({MessageKind::Command, static_cast<uint32_t>(commandId)}); }

void LinkFixture::key(uint32_t virtualKey) { mainWindowProc({MessageKind::KeyDown, virtualKey}); }
