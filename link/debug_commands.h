#pragma once
// The debug and memory commands: each sends one frame and, where the reply
// carries something wanted, arms the reply state that reads it. The value
// dialogs run before these, in the shell.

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
// With the address the Memory dialog stored.
void displayMemory(Target& target);
// With the address the BreakPoint dialog stored: the first of three frames.
void setBreakpoint(Target& target);
// With the value the Set memory bank dialog stored.
void selectMemoryBank(Target& target);
// With the address and value the Write byte to memory dialog stored.
void writeMemoryByte(Target& target);
