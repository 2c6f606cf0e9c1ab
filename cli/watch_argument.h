#pragma once
// --watch NAME[:SIZE]: a symbol, NAME+OFFSET, a hexadecimal address or
// PP:AAAA, and the bytes to show, 1 to 256 (2 without a size).

#include <string>
#include <vector>

#include "link/watched_value.h"

struct SymbolTable;

// False after a usage message that names `command` (empty for the window).
bool parseWatchArgument(const char* command, const std::string& text, const SymbolTable* symbols,
                        WatchedValue& value);

// regs, step, next, until, halt and reset take --watch, and the window
// (`command` empty).
bool takesWatches(const std::string& command);

// Every --watch of `command` (empty for the window); false after a usage
// message, also when the command takes none (only regs, step, next, until,
// halt, reset, run --wait and continue do).
bool parseWatchArguments(const std::string& command, const std::vector<std::string>& texts,
                         const SymbolTable* symbols, std::vector<WatchedValue>& values);

// The window's --watch values, their symbols resolved with the program's
// ELF file at `symbolsPath` when it can be read (the window names a refused
// file itself); false after a usage message.
bool parseWindowWatches(const std::vector<std::string>& texts, const std::string& symbolsPath,
                        std::vector<WatchedValue>& values);
