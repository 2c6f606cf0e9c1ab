#pragma once
// The program's symbols in the window: those of --symbols at the start, then
// those of each ELF file "Program File..." programs, which replace them. An
// S-record file holds none: the symbols in use stay, and the window says once
// that they may no longer match the program. The title names their file.

#include <memory>

#include "symbols/symbol_table.h"

struct FlashTarget;

struct WindowSymbols {
    std::unique_ptr<SymbolTable> table; // null: none
    // The notice that they may no longer match was shown for these symbols.
    bool mismatchTold = false;
};

// Reads the symbols of the ELF file at `path` in place of those in use; a
// refused file gets its notice and leaves the window without symbols.
void readWindowSymbols(FlashTarget& target, WindowSymbols& symbols, const char* path);

// The file "Program" uses is about to be programmed: an ELF file's symbols
// replace those in use; of an S-record file, the notice that the symbols in
// use may no longer match, once.
void takeSymbolsOfProgramFile(FlashTarget& target, WindowSymbols& symbols);
