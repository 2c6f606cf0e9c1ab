#pragma once
// The board's modelled peripherals in the register block: the debug module,
// the clock generator, the timer and SCI1, each registered here as a row of the
// block's address table, its state beside the chip it works on, advancing
// by events on the CPU's cycle counter. Their interrupt requests go to the
// CPU by vector address, the highest first, as on the chip, moved to the
// program's vectors 0x800 below the monitor's.

#include <cstdint>

#include "sim/chip/chip.h"
#include "sim/chip/clock_generator.h"
#include "sim/chip/debug_module.h"
#include "sim/chip/sci.h"
#include "sim/chip/timer.h"
#include "sim/cpu12/cpu12.h"

constexpr uint16_t ProgramVectorOffset = 0x0800;

struct Peripherals : Chip {
    Cpu12* cpu; // which takes the interrupts; its `cycles` is the scheduler's time
    DebugModule debug;
    ClockGenerator clockGenerator;
    Timer timer;
    Sci sci1;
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

// A CPU access, which a forced comparator of the debug module may match:
// the run then ends after the instruction, at the next boundary.
void watchCpuAccess(Peripherals& peripherals, uint16_t address, BusAccess access);

// Handles the events due by the CPU's cycle counter.
void runDueEvents(Peripherals& peripherals);
// Puts the highest pending request into the CPU's interruptVector and
// lowers its runUntil when one is raised, an event came sooner or the
// watchdog reset the board.
void updateRequests(Peripherals& peripherals);

// SCI1's line from the console: room for bytes coming down it, and their
// coming.
int sciTypedRoom(const Peripherals& peripherals);
void sciType(Peripherals& peripherals, const uint8_t* bytes, int count);
