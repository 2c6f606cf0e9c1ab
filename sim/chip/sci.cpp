#include "sim/chip/sci.h"

#include <cstring>

#include "sim/chip/chip.h"

namespace {
constexpr uint8_t SbrHighBits = 0x1F;
constexpr uint8_t BdlAtReset = 0x04;
constexpr int BusCyclesPerBit = 16; // the baud rate is the bus clock / (16 * SBR)

uint8_t& reg(Chip& chip, uint16_t offset) { return chip.registers[Sci1Address + offset]; }
uint8_t reg(const Chip& chip, uint16_t offset) { return chip.registers[Sci1Address + offset]; }

bool control(const Chip& chip, uint8_t bit) { return (reg(chip, Scicr2Offset) & bit) != 0; }

// The bus cycles of one frame at the baud rate of SBR; Never while SBR is 0.
uint64_t frameCycles(const Chip& chip)
{
    const uint32_t sbr = (reg(chip, ScibdhOffset) & SbrHighBits) << 8 | reg(chip, ScibdlOffset);
    return sbr == 0 ? Never : uint64_t{BitsPerFrame} * BusCyclesPerBit * sbr;
}

uint64_t afterFrame(const Chip& chip)
{
    const uint64_t frame = frameCycles(chip);
    return frame == Never ? Never : nowCycle(chip.scheduler) + frame;
}

// The held byte goes onto the line when it is free and the transmitter on.
void startTransmit(Chip& chip, Sci& sci)
{
    if (sci.shifting || !sci.transmitHeld || !control(chip, Te)) return;
    sci.shifting = true;
    sci.transmitHeld = false;
    sci.shiftByte = sci.transmitData;
    sci.status |= Tdre;
    schedule(chip.scheduler, PeripheralEvent::Sci1Transmit, afterFrame(chip));
}

void startReceive(Chip& chip, const Sci& sci)
{
    if (sci.typedCount == 0) return;
    if (dueCycle(chip.scheduler, PeripheralEvent::Sci1Receive) != Never) return;
    schedule(chip.scheduler, PeripheralEvent::Sci1Receive, afterFrame(chip));
}
} // namespace

void resetSci(Chip& chip, Sci& sci)
{
    // What has left on the line is the console's, reset or not: `sent` stays.
    sci.status = Tdre | Tc;
    sci.transmitData = 0;
    sci.transmitHeld = false;
    sci.shifting = false;
    sci.shiftByte = 0;
    sci.receiveData = 0;
    sci.typedCount = 0;
    reg(chip, ScibdlOffset) = BdlAtReset;
    schedule(chip.scheduler, PeripheralEvent::Sci1Transmit, Never);
    schedule(chip.scheduler, PeripheralEvent::Sci1Receive, Never);
}

uint8_t peekSci(const Chip& chip, const Sci& sci, uint16_t address)
{
    const uint16_t offset = static_cast<uint16_t>(address - Sci1Address);
    if (offset == Scisr1Offset) return sci.status;
    if (offset == ScidrlOffset) return sci.receiveData;
    return reg(chip, offset);
}

void accessSci(Sci& sci, uint16_t address)
{
    if (address == Sci1Address + ScidrlOffset) sci.status &= static_cast<uint8_t>(~(Rdrf | Overrun));
}

void writeSci(Chip& chip, Sci& sci, uint16_t address, uint8_t value)
{
    const uint16_t offset = static_cast<uint16_t>(address - Sci1Address);
    if (offset == Scisr1Offset) return;
    if (offset == ScidrlOffset) {
        sci.transmitData = value;
        sci.transmitHeld = true;
        sci.status &= static_cast<uint8_t>(~(Tdre | Tc));
    } else {
        reg(chip, offset) = value;
    }
    startTransmit(chip, sci);
}

void sciTransmitDue(Chip& chip, Sci& sci)
{
    if (sci.sentCount < SentCapacity) sci.sent[sci.sentCount++] = sci.shiftByte;
    sci.shifting = false;
    schedule(chip.scheduler, PeripheralEvent::Sci1Transmit, Never);
    startTransmit(chip, sci);
    if (!sci.shifting) sci.status |= Tc;
}

void sciReceiveDue(Chip& chip, Sci& sci)
{
    const uint8_t byte = sci.typed[0];
    std::memmove(sci.typed, sci.typed + 1, static_cast<size_t>(--sci.typedCount));
    schedule(chip.scheduler, PeripheralEvent::Sci1Receive, Never);
    if (control(chip, Re)) {
        if ((sci.status & Rdrf) != 0) {
            sci.status |= Overrun;
        } else {
            sci.receiveData = byte;
            sci.status |= Rdrf;
        }
    }
    startReceive(chip, sci);
}

uint16_t sciVector(const Chip& chip, const Sci& sci)
{
    const uint8_t cr2 = reg(chip, Scicr2Offset);
    const bool requested = ((sci.status & Tdre) != 0 && (cr2 & Tie) != 0) ||
                           ((sci.status & Tc) != 0 && (cr2 & Tcie) != 0) ||
                           ((sci.status & (Rdrf | Overrun)) != 0 && (cr2 & Rie) != 0);
    return requested ? Sci1Vector : 0;
}

int sciTypedRoom(const Sci& sci) { return TypedCapacity - sci.typedCount; }

void sciType(Chip& chip, Sci& sci, const uint8_t* bytes, int count)
{
    if (count > sciTypedRoom(sci)) count = sciTypedRoom(sci);
    std::memcpy(sci.typed + sci.typedCount, bytes, static_cast<size_t>(count));
    sci.typedCount += count;
    startReceive(chip, sci);
}
