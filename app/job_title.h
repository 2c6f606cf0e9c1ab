#pragma once
// The window's title says what the board is doing, the most pressing first:
// "Harnox - no line" while the serial line is gone, "Harnox - no answer
// from the board" while a reply is overdue, the stepping sequence under way
// ("Harnox - running to next"), the flash job and how far it is ("Harnox -
// programming 45 %"), "Harnox - running" while a program runs, and a
// sequence that did not get where it went while the board stands where it
// left it; "Harnox" when there is nothing to tell. With symbols it names
// their file last: "Harnox - running - symbols of demo.elf".

struct FlashTarget;

void showJobInTitle(const FlashTarget& target);
