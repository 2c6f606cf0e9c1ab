#include "sim/chip/sci.h"

#include <cstring>

#include "sim/chip/peripherals.h"

namespace {
constexpr uint8_t SbrHighBits = 0x1F;
constexpr uint8_t BdlAtReset = 0x04;
constexpr int BusCyclesPerBit = 16; // the baud rate is the bus clock / (16 * SBR)

uint8_t& reg(Peripherals& peripherals, uint16_t offset) { return peripherals.registers[Sci1Address + offset]; }
uint8_t reg(const Peripherals& peripherals, uint16_t offset) { return peripherals.registers[Sci1Address + offset]; }

bool control(const Peripherals& peripherals, uint8_t bit) { return (reg(peripherals, Scicr2Offset) & bit) != 0; }

// The bus cycles of one frame at the baud rate of SBR; Never while SBR is 0.
uint64_t frameCycles(const Peripherals& peripherals)
{
    const uint32_t sbr = (reg(peripherals, ScibdhOffset) & SbrHighBits) << 8 | reg(peripherals, ScibdlOffset);
    return sbr == 0 ? Never : uint64_t{BitsPerFrame} * BusCyclesPerBit * sbr;
}

uint64_t afterFrame(const Peripherals& peripherals)
{
    const uint64_t frame = frameCycles(peripherals);
    return frame == Never ? Never : nowCycle(peripherals) + frame;
}

// The held byte goes onto the line when it is free and the transmitter on.
void startTransmit(Peripherals& peripherals)
{
    Sci& sci = peripherals.sci1;
    if (sci.shifting || !sci.transmitHeld || !control(peripherals, Te)) return;
    sci.shifting = true;
    sci.transmitHeld = false;
    sci.shiftByte = sci.transmitData;
    sci.status |= Tdre;
    schedule(peripherals.scheduler, PeripheralEvent::Sci1Transmit, afterFrame(peripherals));
}

void startReceive(Peripherals& peripherals)
{
    if (peripherals.sci1.typedCount == 0) return;
    if (dueCycle(peripherals.scheduler, PeripheralEvent::Sci1Receive) != Never) return;
    schedule(peripherals.scheduler, PeripheralEvent::Sci1Receive, afterFrame(peripherals));
}
} // namespace

void resetSci(Peripherals& peripherals)
{
    // What has left on the line is the console's, reset or not: `sent` stays.
    Sci& sci = peripherals.sci1;
    sci.status = Tdre | Tc;
    sci.transmitData = 0;
    sci.transmitHeld = false;
    sci.shifting = false;
    sci.shiftByte = 0;
    sci.receiveData = 0;
    sci.typedCount = 0;
    reg(peripherals, ScibdlOffset) = BdlAtReset;
    schedule(peripherals.scheduler, PeripheralEvent::Sci1Transmit, Never);
    schedule(peripherals.scheduler, PeripheralEvent::Sci1Receive, Never);
}

uint8_t peekSci(const Peripherals& peripherals, uint16_t address)
{
    const uint16_t offset = static_cast<uint16_t>(address - Sci1Address);
    if (offset == Scisr1Offset) return peripherals.sci1.status;
    if (offset == ScidrlOffset) return peripherals.sci1.receiveData;
    return reg(peripherals, offset);
}

void accessSci(Peripherals& peripherals, uint16_t address)
{
    if (address == Sci1Address + ScidrlOffset) peripherals.sci1.status &= static_cast<uint8_t>(~(Rdrf | Overrun));
}

void writeSci(Peripherals& peripherals, uint16_t address, uint8_t value)
{
    Sci& sci = peripherals.sci1;
    const uint16_t offset = static_cast<uint16_t>(address - Sci1Address);
    if (offset == Scisr1Offset) return;
    if (offset == ScidrlOffset) {
        sci.transmitData = value;
        sci.transmitHeld = true;
        sci.status &= static_cast<uint8_t>(~(Tdre | Tc));
    } else {
        reg(peripherals, offset) = value;
    }
    startTransmit(peripherals);
}

void sciTransmitDue(Peripherals& peripherals)
{
    Sci& sci = peripherals.sci1;
    if (sci.sentCount < SentCapacity) sci.sent[sci.sentCount++] = sci.shiftByte;
    sci.shifting = false;
    schedule(peripherals.scheduler, PeripheralEvent::Sci1Transmit, Never);
    startTransmit(peripherals);
    if (!sci.shifting) sci.status |= Tc;
}

void sciReceiveDue(Peripherals& peripherals)
{
    Sci& sci = peripherals.sci1;
    const uint8_t byte = sci.typed[0];
    std::memmove(sci.typed, sci.typed + 1, static_cast<size_t>(--sci.typedCount));
    schedule(peripherals.scheduler, PeripheralEvent::Sci1Receive, Never);
    if (control(peripherals, Re)) {
        if ((sci.status & Rdrf) != 0) {
            sci.status |= Overrun;
        } else {
            sci.receiveData = byte;
            sci.status |= Rdrf;
        }
    }
    startReceive(peripherals);
}

uint16_t sciVector(const Peripherals& peripherals)
{
    const Sci& sci = peripherals.sci1;
    const uint8_t cr2 = reg(peripherals, Scicr2Offset);
    const bool requested = ((sci.status & Tdre) != 0 && (cr2 & Tie) != 0) ||
                           ((sci.status & Tc) != 0 && (cr2 & Tcie) != 0) ||
                           ((sci.status & (Rdrf | Overrun)) != 0 && (cr2 & Rie) != 0);
    return requested ? Sci1Vector : 0;
}

int sciTypedRoom(const Peripherals& peripherals) { return TypedCapacity - peripherals.sci1.typedCount; }

void sciType(Peripherals& peripherals, const uint8_t* bytes, int count)
{
    Sci& sci = peripherals.sci1;
    if (count > sciTypedRoom(peripherals)) count = sciTypedRoom(peripherals);
    std::memcpy(sci.typed + sci.typedCount, bytes, static_cast<size_t>(count));
    sci.typedCount += count;
    startReceive(peripherals);
}
