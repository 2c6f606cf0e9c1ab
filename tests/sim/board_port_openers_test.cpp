// The board's port against a second debugger that is refused: the one that
// holds the port keeps every byte it sent, however the opens and closes of
// the two come together.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>

#include "link/serial_link.h"
#include "tests/sim/sim_process.h"

namespace {
// Reads `count` bytes from the link, each within a bound that only catches
// a reply that never comes.
Bytes receiveFromLink(SerialLink link, size_t count)
{
    Bytes bytes;
    uint8_t byte;
    while (bytes.size() < count && serialWaitReadable(link, 5000)) {
        while (bytes.size() < count && serialReadByte(link, &byte) == 1) bytes.push_back(byte);
    }
    return bytes;
}

// With the board held still, the two openings come one right after the
// other, as two jobs started at once do: the system then reports them as one.
TEST(BoardPortOpeners, ARefusedDebuggerLeavesTheHoldersFrameToTheBoard)
{
    SimProcess sim;
    ASSERT_TRUE(sim.started());
    sim.closeTerminal();
    ASSERT_EQ(::kill(sim.pid(), SIGSTOP), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(sim.pid(), &status, WUNTRACED), sim.pid());

    SerialLink holder = openSerialLinkAt(sim.devicePath().c_str());
    ASSERT_NE(holder, InvalidSerialLink) << serialOpenError();
    const uint8_t wakeUp = 0x0D;
    EXPECT_EQ(serialWrite(holder, &wakeUp, 1), 1);
    EXPECT_EQ(openSerialLinkAt(sim.devicePath().c_str()), InvalidSerialLink);
    ASSERT_EQ(::kill(sim.pid(), SIGCONT), 0);

    const Bytes answer = receiveFromLink(holder, 3);
    ASSERT_EQ(answer.size(), 3u) << hexText(answer);
    EXPECT_EQ(answer[2], 0x3E);
    closeSerialLink(holder);
}
} // namespace
