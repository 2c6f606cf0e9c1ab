#pragma once
// The debug and memory commands: each sends one frame and, where the reply
// carries something wanted, arms the reply state that reads it. The value
// dialogs run before these, in the shell.

void runTarget();
void haltTarget();
void singleStep();
// ResetFrame, a 500 ms pause, then the wake-up byte, as two writes.
void resetTarget();
void readPartId();
void readRegisters();
void listCode();
void setPcToEntry();
void clearCcr();
// With the address the Memory dialog stored.
void displayMemory();
// With the address the BreakPoint dialog stored: the first of three frames.
void setBreakpoint();
// With the value the Set memory bank dialog stored.
void selectMemoryBank();
// With the address and value the Write byte to memory dialog stored.
void writeMemoryByte();
