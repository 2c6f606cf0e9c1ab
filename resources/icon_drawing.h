#pragma once
// The program icon drawn at any size from its character rows, the one rule
// for every picture of it outside the window (the desktop's theme icons,
// the Windows programs' icon file).

#include <cstddef>
#include <cstdint>
#include <vector>

// The colour of an icon row's character: ARGB, 0 (transparent) for '.' and
// characters the palette does not name.
uint32_t iconColor(char key);

// The program icon, `size` pixels square, as ARGB pixels row by row, top row
// first. Pixel art keeps its edges only at whole multiples: the largest form
// (32 or 16) whose side divides `size` is scaled up, each of its pixels a
// square block; when none divides it, the largest form that fits sits in the
// middle of a transparent square. Empty when `size` is below 16.
std::vector<uint32_t> drawProgramIcon(int size);
