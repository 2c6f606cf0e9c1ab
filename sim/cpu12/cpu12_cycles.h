#pragma once
// The bus cycles of every instruction, as the CPU12 reference manual's
// instruction table gives them for the HCS12: a count per opcode of each
// opcode map, a count per postbyte form for the indexed opcodes, and the
// parts that depend on what the instruction does (a branch taken, a STOP
// that stops, the entries of a list, an interrupt).

#include <array>
#include <cstdint>

// The rows of counts by indexed postbyte form that the indexed opcodes share.
enum class IndexedTiming : uint8_t {
    None,         // not an indexed opcode: its count is the opcode's own
    Read,         // loads, compares, arithmetic, TST, JMP
    Write,        // stores, CLR
    Modify,       // read-modify-write: NEG ... ASL
    Subroutine,   // JSR
    Address,      // LEAX, LEAY, LEAS
    ChangeBits,   // BSET, BCLR
    BranchOnBits, // BRSET, BRCLR
    Call,         // CALL
    MinMax,       // MINA, MAXA, EMIND, EMAXD
    MinMaxMemory, // MINM, MAXM, EMINM, EMAXM
    Count,
};

// An opcode's count is `cycles` plus its row's count for the postbyte; the
// row None counts nothing and an indexed opcode's `cycles` is zero.
struct Cpu12Timing {
    uint8_t cycles; // a branch or loop primitive not taken
    IndexedTiming indexed;
};

// Page 1 by opcode (0x18, the prefix, counts nothing: page 2's counts hold
// it) and page 2 by the opcode after the prefix.
extern const Cpu12Timing cpu12Page1Timing[256];
extern const std::array<Cpu12Timing, 256> cpu12Page2Timing;

// The count of an indexed opcode by its postbyte.
using IndexedCyclesTable = std::array<std::array<uint8_t, 256>, uint8_t(IndexedTiming::Count)>;
extern const IndexedCyclesTable cpu12IndexedCycles;

// Added when a branch is taken: Bcc (PPP for P), LBcc (OPPP for OPO).
constexpr uint8_t BranchTakenCycles = 2;
constexpr uint8_t LongBranchTakenCycles = 1;

// The entry of a maskable interrupt (VSPSSPSsP); the end of a WAI or a STOP
// by one, the frame already stacked (fVfPPP).
constexpr uint8_t InterruptEntryCycles = 9;
constexpr uint8_t WaitEndCycles = 6;
// RTI that finds an unmasked interrupt pending takes its vector at once on
// the frame it leaves in place: uUUUUfVfPPP for uUUUUPPP.
constexpr uint8_t ReturnIntoInterruptCycles = 3;
// STOP with S clear stacks the frame and stops: OOSSSSsf for the OO that it
// takes with S set.
constexpr uint8_t StopEntryCycles = 6;

// The list instructions: their count at start and end is the opcode's, plus
// one of these for each rule entry read before the end marker (REV, REVW)
// or each pair summed (WAV, WAVR).
constexpr uint8_t RuleEntryCycles = 3;
constexpr uint8_t WeightedPairCycles = 7;
// REVW with C set: the separator that ends a rule's antecedents also reads
// the rule's weight and applies it, r,RfRf for its t,Tx.
constexpr uint8_t RuleWeightCycles = 2;
