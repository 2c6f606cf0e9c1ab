#pragma once
// The main window's client area as the views fill it: the listing reaches
// x 840 and y 532, the dump rows start at x 20 and end at y 548, 120
// characters long. The window's first size shows all of it with a margin.

constexpr int ClientMargin = 20;
constexpr int ListingRight = 840;
constexpr int DumpLeft = 20;
constexpr int DumpBottom = 548;
constexpr int DumpRowCharacters = 120;
