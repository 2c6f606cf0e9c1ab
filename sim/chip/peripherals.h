#pragma once
// The board's modelled peripherals in the register block: the clock
// generator, the timer and SCI1, each a row of the block's address table,
// advancing by events on the CPU's cycle counter. Their interrupt requests
// go to the CPU by vector address, the highest first, as on the chip, moved
// to the program's vectors 0x800 below the monitor's.

#include <cstdint>

#include "sim/chip/board_clock.h"
#include "sim/chip/clock_generator.h"
#include "sim/chip/scheduler.h"
#include "sim/chip/sci.h"
#include "sim/chip/timer.h"
#include "sim/cpu12/cpu12.h"

constexpr uint16_t ProgramVectorOffset = 0x0800;

struct Peripherals {
    uint8_t* registers; // the register block's bytes, which keep what is written
    Cpu12* cpu;         // whose `cycles` is the time and which takes the interrupts
    BoardClock clock;
    Scheduler scheduler;
    ClockGenerator clockGenerator;
    Timer timer;
    Sci sci1;
    bool watchdogReset; // the watchdog timed out; the board resets itself
};

// Power-on: the bus clock from `oscillatorHz`, time zero.
void powerOnPeripherals(Peripherals& peripherals, uint8_t* registers, Cpu12* cpu, uint32_t oscillatorHz);
// A reset: registers to their reset values, the bus back on OSCCLK/2, time
// going on.
void resetPeripherals(Peripherals& peripherals);

// Whether a modelled peripheral answers at `address`.
bool isPeripheralRegister(uint16_t address);
// The monitor's read, which changes nothing, and the CPU's, which may clear
// flags.
uint8_t peekPeripheral(const Peripherals& peripherals, uint16_t address);
uint8_t readPeripheral(Peripherals& peripherals, uint16_t address);
void writePeripheral(Peripherals& peripherals, uint16_t address, uint8_t value);

// Handles the events due by the CPU's cycle counter.
void runDueEvents(Peripherals& peripherals);
// Puts the highest pending request into the CPU's interruptVector and
// lowers its runUntil when one is raised, an event came sooner or the
// watchdog reset the board.
void updateRequests(Peripherals& peripherals);

// The cycle counter now.
uint64_t nowCycle(const Peripherals& peripherals);
