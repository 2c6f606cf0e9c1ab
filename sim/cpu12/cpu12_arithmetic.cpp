// The multiplies and divides, EMACS, DAA, and the table lookups TBL and
// ETBL. Where the chip leaves a result undefined (division by zero or
// overflow) the registers keep their values.

#include "sim/cpu12/cpu12_addressing.h"
#include "sim/cpu12/cpu12_alu.h"
#include "sim/cpu12/cpu12_instructions.h"
#include "sim/cpu12/cpu12_registers.h"

namespace {

void setFlags(Cpu12& cpu, uint8_t mask, uint8_t flags)
{
    cpu.ccr = uint8_t((cpu.ccr & ~mask) | flags);
}

uint32_t dividendYD(const Cpu12& cpu)
{
    return uint32_t(cpu.y) << 16 | RegD::get(cpu);
}

// EMUL and EMULS: the 32-bit product in Y:D; C is bit 15.
void setProduct32(Cpu12& cpu, uint32_t product)
{
    cpu.y = uint16_t(product >> 16);
    RegD::set(cpu, uint16_t(product));
    setFlags(cpu, CcrN | CcrZ | CcrC,
             uint8_t(((product >> 28) & CcrN) | (product == 0 ? CcrZ : 0) | ((product >> 15) & CcrC)));
}

// By zero: C, and the registers keep their values.
bool divisorIsZero(Cpu12& cpu, uint16_t divisor)
{
    if (divisor == 0)
        setFlags(cpu, CcrC, CcrC);
    return divisor == 0;
}

// EDIV, EDIVS, IDIVS: a quotient out of range sets V and leaves the
// registers; one in range goes to its register, the remainder to D.
void storeQuotient(Cpu12& cpu, uint16_t Cpu12::* quotientRegister, int64_t quotient, int64_t remainder,
                   int64_t lowest, int64_t highest)
{
    if (quotient < lowest || quotient > highest) {
        setFlags(cpu, CcrV | CcrC, CcrV);
        return;
    }
    RegD::set(cpu, uint16_t(remainder));
    cpu.*quotientRegister = uint16_t(quotient);
    setFlags(cpu, CcrNzvc, nz16(uint16_t(quotient)));
}

// EDIVS and IDIVS: by the signed X, the quotient rounded toward zero and
// the remainder with the dividend's sign.
void divideSigned(Cpu12& cpu, int64_t dividend, uint16_t Cpu12::* quotientRegister)
{
    int64_t divisor = int16_t(cpu.x);
    if (!divisorIsZero(cpu, cpu.x))
        storeQuotient(cpu, quotientRegister, dividend / divisor, dividend % divisor, -32768, 32767);
}

// IDIV and FDIV: only Z, V and C, and V cleared.
void storeQuotientInX(Cpu12& cpu, uint16_t quotient, uint16_t remainder)
{
    RegD::set(cpu, remainder);
    cpu.x = quotient;
    setFlags(cpu, CcrZ | CcrV | CcrC, quotient == 0 ? CcrZ : 0);
}

} // namespace

Cpu12Event mul(Cpu12& cpu, Cpu12Bus&)
{
    uint16_t product = uint16_t(cpu.a * cpu.b);
    RegD::set(cpu, product);
    setFlags(cpu, CcrC, (product >> 7) & CcrC);
    return Cpu12Event::None;
}

Cpu12Event emul(Cpu12& cpu, Cpu12Bus&)
{
    setProduct32(cpu, uint32_t(RegD::get(cpu)) * cpu.y);
    return Cpu12Event::None;
}

Cpu12Event emuls(Cpu12& cpu, Cpu12Bus&)
{
    setProduct32(cpu, uint32_t(int32_t(int16_t(RegD::get(cpu))) * int16_t(cpu.y)));
    return Cpu12Event::None;
}

// EDIV: Y:D / X, quotient to Y and remainder to D.
Cpu12Event ediv(Cpu12& cpu, Cpu12Bus&)
{
    uint32_t dividend = dividendYD(cpu);
    if (!divisorIsZero(cpu, cpu.x))
        storeQuotient(cpu, &Cpu12::y, dividend / cpu.x, dividend % cpu.x, 0, 0xFFFF);
    return Cpu12Event::None;
}

// EDIVS: Y:D / X, signed.
Cpu12Event edivs(Cpu12& cpu, Cpu12Bus&)
{
    divideSigned(cpu, int32_t(dividendYD(cpu)), &Cpu12::y);
    return Cpu12Event::None;
}

// IDIV: D / X, quotient to X and remainder to D; by zero the quotient is
// $FFFF.
Cpu12Event idiv(Cpu12& cpu, Cpu12Bus&)
{
    uint16_t d = RegD::get(cpu);
    if (cpu.x == 0) {
        cpu.x = 0xFFFF;
        setFlags(cpu, CcrZ | CcrV | CcrC, CcrC);
        return Cpu12Event::None;
    }
    storeQuotientInX(cpu, uint16_t(d / cpu.x), uint16_t(d % cpu.x));
    return Cpu12Event::None;
}

Cpu12Event idivs(Cpu12& cpu, Cpu12Bus&)
{
    divideSigned(cpu, int16_t(RegD::get(cpu)), &Cpu12::x);
    return Cpu12Event::None;
}

// FDIV: the fraction D / X for D < X; otherwise V (and C by zero) with the
// quotient $FFFF.
Cpu12Event fdiv(Cpu12& cpu, Cpu12Bus&)
{
    uint16_t d = RegD::get(cpu);
    if (cpu.x <= d) {
        setFlags(cpu, CcrZ | CcrV | CcrC, uint8_t(CcrV | (cpu.x == 0 ? CcrC : 0)));
        cpu.x = 0xFFFF;
        return Cpu12Event::None;
    }
    uint32_t numerator = uint32_t(d) << 16;
    storeQuotientInX(cpu, uint16_t(numerator / cpu.x), uint16_t(numerator % cpu.x));
    return Cpu12Event::None;
}

// EMACS: the signed product of the words at X and Y added to the 32-bit
// accumulator in memory at the extended address.
Cpu12Event emacs(Cpu12& cpu, Cpu12Bus& bus)
{
    uint16_t address = fetch16(cpu, bus);
    uint32_t product = uint32_t(int32_t(int16_t(read16(cpu, bus, cpu.x))) * int16_t(read16(cpu, bus, cpu.y)));
    uint32_t sum = uint32_t(read16(cpu, bus, address)) << 16 | read16(cpu, bus, uint16_t(address + 2));
    uint32_t result = sum + product;
    bool overflow = ((sum ^ result) & (product ^ result)) >> 31;
    bool carry = result < sum;
    write16(cpu, bus, address, uint16_t(result >> 16));
    write16(cpu, bus, uint16_t(address + 2), uint16_t(result));
    setFlags(cpu, CcrNzvc,
             uint8_t(((result >> 28) & CcrN) | (result == 0 ? CcrZ : 0) | (overflow ? CcrV : 0)
                     | (carry ? CcrC : 0)));
    return Cpu12Event::None;
}

// DAA after an addition of BCD bytes: adds 6 to a digit above 9 or one that
// carried (H for the low digit, C for the high one). V is left as it is.
Cpu12Event daa(Cpu12& cpu, Cpu12Bus&)
{
    unsigned low = cpu.a & 0x0F;
    unsigned high = cpu.a >> 4;
    unsigned correction = 0;
    bool carry = cpu.ccr & CcrC;
    if ((cpu.ccr & CcrH) || low > 9)
        correction |= 0x06;
    if (carry || high > 9 || (high >= 9 && low > 9)) {
        correction |= 0x60;
        carry = true;
    }
    cpu.a = uint8_t(cpu.a + correction);
    setFlags(cpu, CcrN | CcrZ | CcrC, uint8_t(nz8(cpu.a) | (carry ? CcrC : 0)));
    return Cpu12Event::None;
}

// TBL and ETBL: Y1 + B x (Y2 - Y1) with B a fraction of 256, the result
// truncated and C set when it can be rounded up (bit 7 of the fraction).
Cpu12Event tbl(Cpu12& cpu, Cpu12Bus& bus)
{
    uint16_t address = indexedAddress(cpu, bus);
    int y1 = read8(cpu, bus, address);
    int y2 = read8(cpu, bus, uint16_t(address + 1));
    int product = cpu.b * (y2 - y1);
    cpu.a = uint8_t(y1 + (product >> 8));
    setFlags(cpu, CcrN | CcrZ | CcrC, uint8_t(nz8(cpu.a) | ((product >> 7) & CcrC)));
    return Cpu12Event::None;
}

Cpu12Event etbl(Cpu12& cpu, Cpu12Bus& bus)
{
    uint16_t address = indexedAddress(cpu, bus);
    int32_t y1 = read16(cpu, bus, address);
    int32_t y2 = read16(cpu, bus, uint16_t(address + 2));
    int32_t product = cpu.b * (y2 - y1);
    RegD::set(cpu, uint16_t(y1 + (product >> 8)));
    setFlags(cpu, CcrN | CcrZ | CcrC, uint8_t(nz16(RegD::get(cpu)) | ((product >> 7) & CcrC)));
    return Cpu12Event::None;
}
