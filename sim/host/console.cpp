#include "sim/host/console.h"

void serveConsole(BoardPort& port, Peripherals& peripherals)
{
    Sci& sci = peripherals.sci1;
    if (sci.sentCount > 0) {
        // With no terminal reading, the bytes go nowhere, as on the chip.
        offerBoardPort(port, sci.sent, sci.sentCount);
        sci.sentCount = 0;
    }
    // Only a look: the port's wait also follows the terminals that come and go.
    const PortWake wake = waitForBoardPort(port, 0);
    const int room = sciTypedRoom(peripherals);
    if (!wake.received || room == 0) return;
    uint8_t typed[TypedCapacity];
    sciType(peripherals, typed, readBoardPort(port, typed, room));
}
