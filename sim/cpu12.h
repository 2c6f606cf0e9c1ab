#pragma once
// A CPU12 core: registers, condition codes and one instruction per step over
// a 64 KiB bus.

#include <cstdint>

// The bus, by 256-byte blocks of the address space: a block whose direct
// pointer is set is plain memory there (the pointer addresses the block's
// first byte); a null block goes to the callbacks (registers, flash, the
// paged window). Words are read and written high byte first, one byte at a
// time, so a word may straddle two blocks of different kinds.
struct Cpu12Bus {
    uint8_t* readBlocks[256];
    uint8_t* writeBlocks[256];
    void* context;
    uint8_t (*readSlow)(void* context, uint16_t address);
    void (*writeSlow)(void* context, uint16_t address, uint8_t value);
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
};

enum class Cpu12Event : uint8_t {
    None,
    Background, // BGND: the monitor takes over; PC is past the BGND
};

// The CPU's state after reset: CCR 0xD0 (S, X and I set), the other
// registers zero, PC taken from the reset vector at 0xFFFE.
void cpu12Reset(Cpu12& cpu, Cpu12Bus& bus);

// Executes one instruction at PC (SWI, TRAP and the undefined page-2 opcodes
// enter their vectors as the chip does). While `stopped` or `waiting` is set
// it executes nothing; the board clears them to resume.
Cpu12Event cpu12Step(Cpu12& cpu, Cpu12Bus& bus);
