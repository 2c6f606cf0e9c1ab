#pragma once
// "Set Watchpoint...", after the Debug menu's steps: an address or symbol,
// asked for as "Run to..." asks, and a watchpoint on writes of the word
// there on comparators A and B, the BreakPoint dialog's comparator C left
// as it is. While it is armed, every stop's reason stands above the
// registers, and a stop it made gets a notice of what was written where.

struct FlashTarget;
struct SymbolTable;

// The word a watchpoint of the window watches, as --watch shows one.
constexpr int WindowWatchpointSize = 2;

void setWatchpointFromDialog(FlashTarget& target, const SymbolTable* symbols);
