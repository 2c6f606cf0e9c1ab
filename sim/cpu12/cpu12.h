#pragma once
// A CPU12 core: registers, condition codes, bus cycles and maskable
// interrupts over a 64 KiB bus; it runs to a cycle limit or one instruction
// at a time.

#include <cstdint>

// The bus, by 256-byte blocks of the address space: a block whose direct
// pointer is set is plain memory there (the pointer addresses the block's
// first byte); a null block goes to the callbacks (registers, flash, the
// paged window). Words are read and written high byte first, one byte at a
// time, so a word may straddle two blocks of different kinds.
struct Cpu12;
struct Cpu12Bus {
    uint8_t* readBlocks[256];
    uint8_t* writeBlocks[256];
    void* context;
    uint8_t (*readSlow)(void* context, uint16_t address);
    void (*writeSlow)(void* context, uint16_t address, uint8_t value);
    // The CPU on this bus, set by the core as it runs: the callbacks find
    // the running CPU's `cycles` there.
    Cpu12* cpu;
};

// CCR bits, S X H I N Z V C from bit 7 down.
constexpr uint8_t CcrS = 0x80;
constexpr uint8_t CcrX = 0x40;
constexpr uint8_t CcrH = 0x20;
constexpr uint8_t CcrI = 0x10;
constexpr uint8_t CcrN = 0x08;
constexpr uint8_t CcrZ = 0x04;
constexpr uint8_t CcrV = 0x02;
constexpr uint8_t CcrC = 0x01;

// The page register that CALL and RTC use.
constexpr uint16_t PpageAddress = 0x0030;

// The vectors the core itself enters, read through the bus.
constexpr uint16_t ResetVector = 0xFFFE;
constexpr uint16_t TrapVector = 0xFFF8; // TRAP and the undefined page-2 opcodes
constexpr uint16_t SwiVector = 0xFFF6;

constexpr uint32_t NoBreakpoint = 0x10000;
constexpr int BreakpointCount = 3;

struct Cpu12 {
    uint16_t pc;
    uint16_t sp;
    uint16_t x;
    uint16_t y;
    uint8_t a;
    uint8_t b;
    uint8_t ccr;
    bool stopped; // after STOP (with S clear); the registers are stacked
    bool waiting; // after WAI; the registers are stacked
    // The CPU's internal temporaries, reached only through TFR and EXG with
    // register code 3: TMP3 as the first (source) register, TMP2 as the
    // second (destination) one.
    uint16_t tmp2;
    uint16_t tmp3;
    // Bus cycles since power-on; every instruction and exception entry adds
    // its count.
    uint64_t cycles;
    // The row of indexed counts of the instruction being executed, by which
    // its postbyte adds its form's cycles (cpu12_cycles.h).
    uint8_t indexedRow;
    // cpu12Run returns at the first instruction boundary where `cycles`
    // reaches it. The board's slow callbacks may lower it (to `cycles`, say)
    // to look at their events sooner; the run loop reads it after every
    // instruction.
    uint64_t runUntil;
    // 0 when no maskable interrupt is pending; otherwise the address of the
    // vector of the one to take. The board keeps it up to date and lowers
    // `runUntil` when it raises it; the core takes it at an instruction
    // boundary while I is clear and leaves it as it is.
    uint16_t interruptVector;
    // cpu12Run stops before executing the instruction at any of these
    // addresses; NoBreakpoint for none.
    uint32_t breakpoints[BreakpointCount] = {NoBreakpoint, NoBreakpoint, NoBreakpoint};
};



enum class Cpu12Event : uint8_t {
    None,
    Background, // BGND: the monitor takes over; PC is past the BGND
    Breakpoint, // PC has reached one of `breakpoints`; the instruction there has not run
};

// The CPU's state after reset: CCR 0xD0 (S, X and I set), the other
// registers zero, no interrupt pending, PC taken from the reset vector at
// 0xFFFE. `cycles`, `runUntil` and `breakpoints` keep their values.
void cpu12Reset(Cpu12& cpu, Cpu12Bus& bus);

// Runs instructions until `cycles` reaches `runUntil`, a BGND, a
// breakpoint, or the CPU waits or stops. A pending interrupt is taken while
// I is clear, before the next instruction: the frame stacked, I set, PC from
// the vector. A WAI is ended by it (its frame is already stacked); while the
// CPU waits or stops the call returns at once, and the board lets the time
// pass by advancing `cycles` itself.
Cpu12Event cpu12Run(Cpu12& cpu, Cpu12Bus& bus);

// One instruction at PC, or the entry of a pending interrupt while I is
// clear (the step then ends on the handler's first instruction). SWI, TRAP
// and the undefined page-2 opcodes enter their vectors as the chip does. A
// CPU that waits or stops executes nothing; the board clears the state to
// resume. The breakpoints and `runUntil` do not apply.
Cpu12Event cpu12Step(Cpu12& cpu, Cpu12Bus& bus);
