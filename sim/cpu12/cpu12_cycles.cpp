// The counts of the HCS12 column of the instruction table. In the comments
// that column's access detail of each count: one letter per bus cycle.

#include "sim/cpu12/cpu12_cycles.h"

namespace {

// The postbyte forms: 5-bit offsets, pre and post increment and decrement
// and the accumulator offsets A, B and D all count as the short form.
enum Form : uint8_t { Short, Offset9, Offset16, IndirectD, Indirect16, FormCount };

constexpr Form formOf(unsigned xb)
{
    if (!(xb & 0x20) || (xb & 0xE0) != 0xE0)
        return Short;
    switch (xb & 7) {
    case 0:
    case 1: return Offset9;
    case 2: return Offset16;
    case 3: return Indirect16;
    case 7: return IndirectD;
    default: return Short;
    }
}

// Short, 9-bit, 16-bit, [D,r], [n16,r]. The forms the manual does not list
// for an instruction (BSET with an indirect postbyte, say) take the count of
// its longest form.
constexpr uint8_t byForm[uint8_t(IndexedTiming::Count)][FormCount] = {
    {0, 0, 0, 0, 0},
    {3, 3, 4, 6, 6},   // rPf rPO frPP fIfrPf fIPrPf
    {2, 3, 3, 4, 4},   // Pw PwO PwP PIfw PIPw
    {3, 4, 5, 6, 6},   // rPw rPwO frPwP fIfrPw fIPrPw
    {4, 4, 5, 7, 7},   // PPPS PPPS fPPPS fIfPPPS fIfPPPS
    {2, 2, 2, 2, 2},   // Pf PO PP
    {4, 4, 6, 6, 6},   // rPwO rPwP frPwPO
    {4, 5, 6, 6, 6},   // rPPP rfPPP PrfPPP
    {7, 7, 8, 10, 10}, // gnSsPPP gnSsPPP fgnSsPPP fIignSsPPP fIignSsPPP
    {4, 4, 5, 7, 7},   // OrPf OrPO OfrPP OfIfrPf OfIPrPf
    {4, 5, 6, 7, 7},   // OrPw OrPwO OfrPwP OfIfrPw OfIPrPw
};

constexpr Cpu12Timing N(uint8_t cycles)
{
    return {cycles, IndexedTiming::None};
}

constexpr Cpu12Timing Rd{0, IndexedTiming::Read};
constexpr Cpu12Timing Wr{0, IndexedTiming::Write};
constexpr Cpu12Timing Md{0, IndexedTiming::Modify};
constexpr Cpu12Timing Sub{0, IndexedTiming::Subroutine};
constexpr Cpu12Timing Lea{0, IndexedTiming::Address};
constexpr Cpu12Timing Bits{0, IndexedTiming::ChangeBits};
constexpr Cpu12Timing BrBits{0, IndexedTiming::BranchOnBits};
constexpr Cpu12Timing Call{0, IndexedTiming::Call};
constexpr Cpu12Timing Mm{0, IndexedTiming::MinMax};
constexpr Cpu12Timing MmM{0, IndexedTiming::MinMaxMemory};

constexpr Cpu12Timing Trap = N(10); // OVSPSSPSsP

constexpr IndexedCyclesTable indexedTable()
{
    IndexedCyclesTable table{};
    for (unsigned row = 0; row < uint8_t(IndexedTiming::Count); ++row)
        for (unsigned xb = 0; xb < 256; ++xb)
            table[row][xb] = byForm[row][formOf(xb)];
    return table;
}

// With the prefix: every count holds its fetch. The opcodes from 0x40 up
// trap.
constexpr std::array<Cpu12Timing, 256> page2Timing()
{
    constexpr Cpu12Timing defined[0x40] = {
        // 0x00 MOVW #,idx OPPW, ext,idx OPRPW, idx,idx ORPWO, #,ext OPWPO, ext,ext ORPWPO,
        // idx,ext ORPWP, ABA OO, DAA OfO, the same six MOVB (#,idx OPwO, #,ext OPwP), TAB OO,
        // TBA OO
        N(4), N(5), N(5), N(5), N(6), N(5), N(2), N(3), N(4), N(5), N(5), N(4), N(6), N(5), N(2), N(2),
        // 0x10 IDIV OffffffffffO, FDIV, EMACS ORROfffRRfWWP, EMULS OfO, EDIVS, IDIVS, SBA OO,
        // CBA OO, MAXA, MINA, EMAXD, EMIND, MAXM, MINM, EMAXM, EMINM
        N(12), N(12), N(13), N(3), N(12), N(12), N(2), N(2), Mm, Mm, Mm, Mm, MmM, MmM, MmM, MmM,
        // 0x20 the long branches not taken: OPO
        N(3), N(3), N(3), N(3), N(3), N(3), N(3), N(3), N(3), N(3), N(3), N(3), N(3), N(3), N(3), N(3),
        // 0x30 TRAP ..., REV Orf...O, REVW ORf...O, WAV Of...O, TBL ORfffP, STOP OO (with S
        // set; stopping adds its entry), ETBL ORRffffffP
        Trap, Trap, Trap, Trap, Trap, Trap, Trap, Trap, Trap, Trap, N(4), N(4), N(3), N(6), N(2), N(10),
    };
    std::array<Cpu12Timing, 256> timing{};
    for (int op = 0; op < 256; ++op)
        timing[op] = op < 0x40 ? defined[op] : Trap;
    return timing;
}

} // namespace

const IndexedCyclesTable cpu12IndexedCycles = indexedTable();

const Cpu12Timing cpu12Page1Timing[256] = {
    // 0x00 BGND VfPPP, MEM RRfOw, INY, DEY, DBEQ... PPP/PPO, JMP, JMP ext PPP, BSR SPPP,
    // INX, DEX, RTC uUnfPPP, RTI uUUUUPPP, BSET, BCLR, BRSET, BRCLR
    N(5), N(5), N(1), N(1), N(3), Rd, N(3), N(4), N(1), N(1), N(7), N(8), Bits, Bits, BrBits, BrBits,
    // 0x10 ANDCC P, EDIV ffffffffffO, MUL O, EMUL ffO, ORCC P, JSR, JSR ext SPPP, JSR dir SPPP,
    // prefix, LEAY, LEAX, LEAS, BSET ext rPwP, BCLR ext, BRSET ext rfPPP, BRCLR ext
    N(1), N(11), N(1), N(3), N(1), Sub, N(4), N(4), N(0), Lea, Lea, Lea, N(4), N(4), N(5), N(5),
    // 0x20 the branches not taken: P
    N(1), N(1), N(1), N(1), N(1), N(1), N(1), N(1), N(1), N(1), N(1), N(1), N(1), N(1), N(1), N(1),
    // 0x30 PULX UfO, PULY, PULA ufO, PULB, PSHX OS, PSHY, PSHA Os, PSHB, PULC ufO, PSHC Os,
    // PULD UfO, PSHD OS, WAVR UUUrr,ffff(frr,ffff)O, RTS UfPPP, WAI OSSSSsf, SWI VSPSSPSsP.
    // WAVR's rr,ffff finishes the pair that the interrupt cut short, one of the B pairs that
    // each add frr,ffff: its own count is UUU and O, less that pair's f.
    N(3), N(3), N(3), N(3), N(2), N(2), N(2), N(2), N(3), N(2), N(3), N(2), N(3), N(5), N(7), N(9),
    // 0x40 NEGA ... ASLA O, LSRD O, CALL ext gnSsPPP, CALL, BSET dir rPwO, BCLR dir,
    // BRSET dir rPPP, BRCLR dir
    N(1), N(1), N(1), N(1), N(1), N(1), N(1), N(1), N(1), N(1), N(7), Call, N(4), N(4), N(4), N(4),
    // 0x50 NEGB ... ASLB, ASLD O, STAA ... STS dir Pw / PW
    N(1), N(1), N(1), N(1), N(1), N(1), N(1), N(1), N(1), N(1), N(2), N(2), N(2), N(2), N(2), N(2),
    // 0x60 NEG ... ASL, CLR, STAA ... STS indexed
    Md, Md, Md, Md, Md, Md, Md, Md, Md, Wr, Wr, Wr, Wr, Wr, Wr, Wr,
    // 0x70 NEG ... ASL ext rPwO, CLR ext PwO, STAA ... STS ext PwO / PWO
    N(4), N(4), N(4), N(4), N(4), N(4), N(4), N(4), N(4), N(3), N(3), N(3), N(3), N(3), N(3), N(3),
    // 0x80 immediate P, the words PO; CLRA O
    N(1), N(1), N(1), N(2), N(1), N(1), N(1), N(1), N(1), N(1), N(1), N(1), N(2), N(2), N(2), N(2),
    // 0x90 direct rPf / RPf; TSTA O
    N(3), N(3), N(3), N(3), N(3), N(3), N(3), N(1), N(3), N(3), N(3), N(3), N(3), N(3), N(3), N(3),
    // 0xA0 indexed; NOP O
    Rd, Rd, Rd, Rd, Rd, Rd, Rd, N(1), Rd, Rd, Rd, Rd, Rd, Rd, Rd, Rd,
    // 0xB0 extended rPO / RPO; TFR, EXG, SEX P
    N(3), N(3), N(3), N(3), N(3), N(3), N(3), N(1), N(3), N(3), N(3), N(3), N(3), N(3), N(3), N(3),
    // 0xC0 immediate; CLRB O
    N(1), N(1), N(1), N(2), N(1), N(1), N(1), N(1), N(1), N(1), N(1), N(1), N(2), N(2), N(2), N(2),
    // 0xD0 direct; TSTB O
    N(3), N(3), N(3), N(3), N(3), N(3), N(3), N(1), N(3), N(3), N(3), N(3), N(3), N(3), N(3), N(3),
    // 0xE0 indexed; TST
    Rd, Rd, Rd, Rd, Rd, Rd, Rd, Rd, Rd, Rd, Rd, Rd, Rd, Rd, Rd, Rd,
    // 0xF0 extended; TST ext rPO
    N(3), N(3), N(3), N(3), N(3), N(3), N(3), N(3), N(3), N(3), N(3), N(3), N(3), N(3), N(3), N(3),
};

const std::array<Cpu12Timing, 256> cpu12Page2Timing = page2Timing();
