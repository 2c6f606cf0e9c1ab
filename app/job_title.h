#pragma once
// The window's title says which flash job runs and how far it is:
// "Harnox - programming 45 %", and "Harnox" again when none runs; "Harnox -
// no line" while the serial line is gone. It names the stepping sequence
// under way, and one that did not get where it went while the board stands
// where it left it.

struct FlashTarget;

void showJobInTitle(const FlashTarget& target);
