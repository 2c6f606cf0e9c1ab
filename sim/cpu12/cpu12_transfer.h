#pragma once
// TFR, EXG and SEX over the register codes of their postbyte, and the loop
// primitives DBEQ, DBNE, TBEQ, TBNE, IBEQ, IBNE that count in those
// registers. Inlined into the run loop.

#include "sim/cpu12/cpu12_bus.h"
#include "sim/cpu12/cpu12_instructions.h"
#include "sim/cpu12/cpu12_registers.h"

namespace transfers {

// Register codes: 0 A, 1 B, 2 CCR, 3 TMP3 as the first register and TMP2 as
// the second, 4 D, 5 X, 6 Y, 7 SP. The temporaries are the visible CPU's:
// the run loop's copy does not hold them.
enum class Side { First, Second };

constexpr unsigned CcrCode = 2;

inline bool isWide(unsigned code)
{
    return code >= 3;
}

inline uint16_t& temporary(Cpu12& cpu, Side side)
{
    return side == Side::First ? cpu.tmp3 : cpu.tmp2;
}

inline uint16_t readRegister(Cpu12& cpu, Cpu12& visible, unsigned code, Side side)
{
    switch (code) {
    case 0: return cpu.a;
    case 1: return cpu.b;
    case CcrCode: return cpu.ccr;
    case 3: return temporary(visible, side);
    case 4: return RegD::get(cpu);
    case 5: return cpu.x;
    case 6: return cpu.y;
    default: return cpu.sp;
    }
}

// An 8-bit register takes the low byte.
inline void writeRegister(Cpu12& cpu, Cpu12& visible, unsigned code, Side side, uint16_t value)
{
    switch (code) {
    case 0: cpu.a = uint8_t(value); break;
    case 1: cpu.b = uint8_t(value); break;
    case CcrCode: writeCcr(cpu, uint8_t(value)); break;
    case 3: temporary(visible, side) = value; break;
    case 4: RegD::set(cpu, value); break;
    case 5: cpu.x = value; break;
    case 6: cpu.y = value; break;
    default: cpu.sp = value; break;
    }
}

// TFR from 8 to 16 bits sign-extends (SEX is this form).
inline void transfer(Cpu12& cpu, Cpu12& visible, unsigned from, unsigned to)
{
    uint16_t value = readRegister(cpu, visible, from, Side::First);
    if (!isWide(from) && isWide(to))
        value = uint16_t(int16_t(int8_t(value)));
    writeRegister(cpu, visible, to, Side::Second, value);
}

// EXG of unequal sizes: an 8-bit first register gives $00:r8 to the 16-bit
// one and takes its low byte; a 16-bit first register takes $00:A, or $FF:B
// and $FF:CCR, and gives its low byte. The 16-bit write comes after the 8-bit
// one in the first case and before it in the second, which is what makes
// EXG A,D give $00:A and EXG D,A swap A and B.
inline void exchange(Cpu12& cpu, Cpu12& visible, unsigned first, unsigned second)
{
    uint16_t one = readRegister(cpu, visible, first, Side::First);
    uint16_t two = readRegister(cpu, visible, second, Side::Second);
    if (isWide(first) == isWide(second)) {
        writeRegister(cpu, visible, first, Side::First, two);
        writeRegister(cpu, visible, second, Side::Second, one);
    } else if (!isWide(first)) {
        writeRegister(cpu, visible, first, Side::First, two);
        writeRegister(cpu, visible, second, Side::Second, uint8_t(one));
    } else {
        uint16_t high = second == 0 ? 0x0000 : 0xFF00;
        writeRegister(cpu, visible, first, Side::First, uint16_t(high | two));
        writeRegister(cpu, visible, second, Side::Second, one);
    }
}

inline Cpu12Event transferOrExchange(Cpu12& cpu, Cpu12& visible, Cpu12Bus& bus)
{
    uint8_t postbyte = fetch8(cpu, bus);
    unsigned first = (postbyte >> 4) & 7;
    unsigned second = postbyte & 7;
    if (postbyte & 0x80)
        exchange(cpu, visible, first, second);
    else
        transfer(cpu, visible, first, second);
    return first == CcrCode || second == CcrCode ? Recheck : Cpu12Event::None;
}

// Postbyte: bits 7-5 the operation (decrement, test, increment; then branch
// on equal or not equal to zero), bit 4 the sign of the 9-bit offset, bits
// 2-0 the register code. An 8-bit counter is tested on 8 bits. The codes
// 6 and 7 of bits 7-5, which the map leaves undefined, test like TBEQ and
// TBNE.
inline Cpu12Event loopPrimitive(Cpu12& cpu, Cpu12& visible, Cpu12Bus& bus)
{
    uint8_t postbyte = fetch8(cpu, bus);
    int offset = fetch8(cpu, bus) - ((postbyte & 0x10) ? 256 : 0);
    unsigned code = postbyte & 7;
    unsigned operation = postbyte >> 6;
    uint16_t count = readRegister(cpu, visible, code, Side::First);
    if (operation == 0 || operation == 2) {
        count = uint16_t(count + (operation == 0 ? -1 : 1));
        writeRegister(cpu, visible, code, Side::First, count);
    }
    if (!isWide(code))
        count = uint8_t(count);
    bool zero = count == 0;
    bool branchOnZero = !(postbyte & 0x20);
    if (zero == branchOnZero)
        cpu.pc = uint16_t(cpu.pc + offset);
    return code == CcrCode ? Recheck : Cpu12Event::None;
}

} // namespace transfers
