#pragma once
// The Debug menu's steps by the program's structure, after the menu's own
// items: "Step Over" (F8), "Run to..." (F4, asks for an address or symbol
// as the BreakPoint dialog does), "Step Line" (F6) and "Step Over Line"
// (F7); without symbols a line step is one instruction. Each starts the
// core's stepping sequence; while one runs, or the watched values are being
// read, the window sends nothing else, and Halt ends the sequence.

#include <cstdint>

struct FlashTarget;
struct SymbolTable;
struct Target;

void stepOverFromWindow(FlashTarget& target, const SymbolTable* symbols);
void runToFromDialog(FlashTarget& target, const SymbolTable* symbols);
void stepLineFromWindow(FlashTarget& target, const SymbolTable* symbols);
void stepOverLineFromWindow(FlashTarget& target, const SymbolTable* symbols);

// The command of one of these keys; 0 for any other key.
int steppingKeyCommand(uint32_t virtualKey);

// A stepping sequence or a read of the watched values is under way.
bool stepsUnderWay(const Target& target);

// "stepping over", "running to next": the sequence under way, for the
// title; null when none runs.
const char* steppingTitle(const Target& target, char* text, int size);
// "stopped at F804 before reaching next", "the board reset itself
// (watchdog) at 4093 before reaching 4009": how the last sequence ended when
// it did not get where it went, while the board stands where it left it;
// null otherwise.
const char* steppingEndText(const Target& target, char* text, int size);
