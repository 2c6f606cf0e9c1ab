#include "sim/chip/debug_module.h"

#include "sim/chip/chip.h"

namespace {
enum class Use : uint8_t { Off, Tagged, Forced };

// DBGC3's byte masks: which parts of the address a comparator compares.
enum class Mask : uint8_t { Word, HighByte, PageOnly };

struct Comparator {
    Use use;
    uint8_t page;  // DBGCxX
    uint16_t address;
    Mask mask;
    bool readWriteEnabled;
    bool read; // with readWriteEnabled: reads match, else writes
};

// H:L. x:0 compares the whole address, 0:1 its high byte, 1:1 the page
// alone; 1:0 would compare the low byte alone, which the chip does not do:
// it compares the whole address.
Mask maskOf(uint8_t bits)
{
    constexpr Mask masks[] = {Mask::Word, Mask::HighByte, Mask::Word, Mask::PageOnly};
    return masks[bits & 0x03];
}

uint16_t wordAt(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]); }

// C, A, B. Full mode makes B the data of A's access; its compare is not
// modelled, and B compares nothing then.
Comparator comparator(const Chip& chip, int index)
{
    const uint8_t* r = chip.registers;
    const uint8_t c2 = r[Dbgc2Address];
    const uint8_t c3 = r[Dbgc3Address];
    if (index == 0) {
        const Use use = (c2 & Bkcen) == 0 ? Use::Off : (c2 & Tagc) != 0 ? Use::Tagged : Use::Forced;
        return {use, r[DbgccxAddress], wordAt(&r[DbgccxAddress + 1]), Mask::Word, (c2 & Rwcen) != 0,
                (c2 & Rwc) != 0};
    }
    const bool isB = index == 2;
    const uint16_t x = isB ? DbgcbxAddress : DbgcaxAddress;
    Use use = (c2 & Bkaben) == 0 ? Use::Off : (c2 & Tagab) != 0 ? Use::Tagged : Use::Forced;
    if (isB && (c2 & Full) != 0) use = Use::Off;
    const uint8_t readWrite = isB ? c3 : static_cast<uint8_t>(c3 >> 2);
    return {use, r[x], wordAt(&r[x + 1]), maskOf(static_cast<uint8_t>(c3 >> (isB ? 4 : 6))),
            (readWrite & Rwben) != 0, (readWrite & Rwb) != 0};
}

bool addressMatches(const Comparator& c, uint16_t address)
{
    switch (c.mask) {
    case Mask::Word:
        return address == c.address;
    case Mask::HighByte:
        return (address >> 8) == (c.address >> 8);
    case Mask::PageOnly:
        return true;
    }
    return false;
}

// PAGSEL 00 compares the 16-bit address alone; 01 the program page too.
// The data and EEPROM pages (10, 11) are not on this chip: such a
// comparator matches nothing.
bool pageMatches(const Comparator& c, uint8_t page)
{
    const uint8_t pagsel = c.page & PagselMask;
    if (pagsel == 0) return true;
    return pagsel == PagselProgramPage && (page & ExtcmpMask) == (c.page & ExtcmpMask);
}
} // namespace

void resetDebugModule(Chip& chip, DebugModule& debug)
{
    for (uint16_t address = Dbgc1Address; address <= DebugModuleEnd; ++address) chip.registers[address] = 0;
    debug.forcedMatch = false;
}

void taggedAddresses(const Chip& chip, uint32_t (&addresses)[DebugComparatorCount])
{
    for (int index = 0; index < DebugComparatorCount; ++index) {
        const Comparator c = comparator(chip, index);
        addresses[index] = c.use == Use::Tagged ? c.address : NoTaggedAddress;
    }
}

// A tag compares the whole address; the byte masks are for forced compares.
bool tagMatches(const Chip& chip, uint16_t address, uint8_t page)
{
    for (int index = 0; index < DebugComparatorCount; ++index) {
        const Comparator c = comparator(chip, index);
        if (c.use == Use::Tagged && c.address == address && pageMatches(c, page)) return true;
    }
    return false;
}

void watchAccess(const Chip& chip, DebugModule& debug, uint16_t address, uint8_t page, BusAccess access)
{
    for (int index = 0; index < DebugComparatorCount; ++index) {
        const Comparator c = comparator(chip, index);
        if (c.use != Use::Forced || !addressMatches(c, address) || !pageMatches(c, page)) continue;
        if (c.readWriteEnabled && c.read != (access == BusAccess::Read)) continue;
        debug.forcedMatch = true;
    }
}

bool watchesBlock(const Chip& chip, int block)
{
    for (int index = 0; index < DebugComparatorCount; ++index) {
        const Comparator c = comparator(chip, index);
        if (c.use == Use::Forced && addressMatches(c, static_cast<uint16_t>(block << 8 | (c.address & 0xFF))))
            return true;
    }
    return false;
}
