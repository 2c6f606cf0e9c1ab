#pragma once
// The debug and memory commands: each sends one frame and, where the reply
// carries something wanted, arms the reply state that reads it. The value
// dialogs run before these, in the shell.

#include <cstdint>

struct Target;

void runTarget(Target& target);
void haltTarget(Target& target);
void singleStep(Target& target);
// ResetFrame, then the wake-up byte as a step due 500 ms later; the window
// takes no command in between.
void resetTarget(Target& target);
void readPartId(Target& target);
void readRegisters(Target& target);
void listCode(Target& target);
void setPcToEntry(Target& target);
void clearCcr(Target& target);
// "SET PC" and "Clear CCR" with any value, for the command line.
void writePc(Target& target, uint16_t address);
void writeCcr(Target& target, uint8_t value);
// With the address the Memory dialog stored.
void displayMemory(Target& target);
// The command line's read of `count` bytes (1 to 256) at `address` into
// dumpBytes, in one frame of its own; the window's reads keep their 100.
void readMemory(Target& target, uint16_t address, int count);
// With the address the BreakPoint dialog stored: the first of three frames.
void setBreakpoint(Target& target);
// With the value the Set memory bank dialog stored.
void selectMemoryBank(Target& target);
// With the address and value the Write byte to memory dialog stored.
void writeMemoryByte(Target& target);
