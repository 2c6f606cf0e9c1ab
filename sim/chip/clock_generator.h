#pragma once
// The clock generator, registers 0034-003F: the PLL (SYNR, REFDV, PLLCTL,
// CLKSEL) with its LOCK flag, the real-time interrupt (RTICTL, CRGFLG RTIF,
// CRGINT RTIE) and the watchdog (COPCTL, ARMCOP). Its times are in OSCCLK
// ticks, which a switch of the bus clock does not change.

#include <cstdint>

struct Chip;

constexpr uint16_t SynrAddress = 0x0034;
constexpr uint16_t RefdvAddress = 0x0035;
constexpr uint16_t CrgflgAddress = 0x0037;
constexpr uint16_t CrgintAddress = 0x0038;
constexpr uint16_t ClkselAddress = 0x0039;
constexpr uint16_t PllctlAddress = 0x003A;
constexpr uint16_t RtictlAddress = 0x003B;
constexpr uint16_t CopctlAddress = 0x003C;
constexpr uint16_t ArmcopAddress = 0x003F;

constexpr uint8_t Rtif = 0x80;
constexpr uint8_t Lock = 0x08;
constexpr uint8_t Rtie = 0x80;
constexpr uint8_t Pllsel = 0x80;
constexpr uint8_t Pllon = 0x40;
// PLLCTL after reset: CME, PLLON, AUTO, ACQ and SCME set.
constexpr uint8_t PllctlAtReset = 0xF1;

constexpr uint16_t RealTimeInterruptVector = 0xFFF0;

// The PLL locks this long after it is turned on or SYNR/REFDV change.
constexpr uint64_t LockNanoseconds = 500000;

struct ClockGenerator {
    uint64_t lockTick;     // LOCK reads 1 from this OSCCLK tick; Never while the PLL is off
    uint64_t rtiTick;      // the next real-time interrupt; Never when off
    uint64_t watchdogTick; // the watchdog's time-out; Never when off
    bool armed;            // 0x55 written to ARMCOP, 0xAA awaited
};

void resetClockGenerator(Chip& chip, ClockGenerator& crg);
uint8_t peekClockGenerator(const Chip& chip, const ClockGenerator& crg, uint16_t address);
void writeClockGenerator(Chip& chip, ClockGenerator& crg, uint16_t address, uint8_t value);
void realTimeInterruptDue(Chip& chip, ClockGenerator& crg);
// The watchdog's time-out: the board resets itself.
void watchdogDue(Chip& chip);
// The highest vector the clock generator requests, 0 for none.
uint16_t clockGeneratorVector(const Chip& chip);
