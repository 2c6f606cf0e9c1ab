#pragma once
// The timer, registers 0040-005F: the free-running counter TCNT at the bus
// clock / 2^PR, eight output compares TC0-TC7 with their flags and
// interrupts, the overflow flag and the counter's reset on channel 7. The
// counter is computed from the cycle counter when it is read.

#include <cstdint>

struct Chip;

constexpr uint16_t TiosAddress = 0x0040;
constexpr uint16_t TcntAddress = 0x0044;
constexpr uint16_t Tscr1Address = 0x0046;
constexpr uint16_t TieAddress = 0x004C;
constexpr uint16_t Tscr2Address = 0x004D;
constexpr uint16_t Tflg1Address = 0x004E;
constexpr uint16_t Tflg2Address = 0x004F;
constexpr uint16_t Tc0Address = 0x0050;

constexpr uint8_t Ten = 0x80;
constexpr uint8_t Tffca = 0x10;
constexpr uint8_t Toi = 0x80;
constexpr uint8_t Tcre = 0x08;
constexpr uint8_t PrescalerBits = 0x07;
constexpr uint8_t Tof = 0x80;

constexpr uint16_t TimerChannel0Vector = 0xFFEE; // channel n at 0xFFEE - 2n
constexpr uint16_t TimerOverflowVector = 0xFFDE;

struct Timer {
    // The counter held `baseCount` at `baseCycle`, a tick of the prescaler;
    // every compare up to `checkedCycle` has set its flag.
    uint64_t baseCycle;
    uint64_t checkedCycle;
    uint16_t baseCount;
};

void resetTimer(Chip& chip, Timer& timer);
uint8_t peekTimer(const Chip& chip, const Timer& timer, uint16_t address);
// What a CPU read does besides: with TFFCA, reading TCNT clears TOF.
void accessTimer(Chip& chip, Timer& timer, uint16_t address);
void writeTimer(Chip& chip, Timer& timer, uint16_t address, uint8_t value);
void timerDue(Chip& chip, Timer& timer);
uint16_t timerVector(const Chip& chip);
