#pragma once
// What the program's symbols add to the code views: the names of the
// addresses an instruction refers to, and the line that names PC's place and
// source.

#include <cstdint>
#include <string>

#include "decoder/instruction.h"
#include "link/stop_reason.h"
#include "symbols/symbol_table.h"

// " <square>" for every branch target and extended address of the
// instruction at `address` that a symbol names, in operand order; empty
// when none does.
std::string operandNames(const Instruction& instruction, uint16_t address, const SymbolTable& table);

// The name of the symbol at an address, empty for none; null `table`:
// names none.
AddressName symbolNames(const SymbolTable* table);

// "loop+3  small.s:10  inc     COUNTER": the place of `address`, its source
// file and line, and the line's text, as far as the table knows them; empty
// when it knows none.
std::string placeLine(const SymbolTable& table, uint16_t address);
