#pragma once
// The window's title says which flash job runs and how far it is:
// "Harnox - programming 45 %", and "Harnox" again when none runs; "Harnox -
// no line" while the serial line is gone. With symbols it names their file
// last: "Harnox - symbols of demo.elf".

struct FlashTarget;

void showJobInTitle(const FlashTarget& target);
