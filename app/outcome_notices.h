#pragma once
// What the window makes of an outcome: the views are repainted when a debug
// transaction brought data, a flash sequence ends with its notice, and a
// stop the window's watchpoint made gets one that names, with `symbols`,
// what was written.

struct FlashTarget;
struct Outcome;
struct SymbolTable;

void showOutcome(FlashTarget& target, const Outcome& outcome, const SymbolTable* symbols = nullptr);
