#pragma once
// The program's source lines as the line steps take them: the address range
// of every row of the line table that names a line.

#include <vector>

#include "link/stepping.h"

struct SymbolTable;

std::vector<CodeRange> sourceLineRanges(const SymbolTable& table);
