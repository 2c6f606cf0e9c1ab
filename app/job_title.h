#pragma once
// The window's title says which flash job runs and how far it is:
// "Harnox - programming 45 %", and "Harnox" again when none runs.

struct FlashTarget;

void showJobInTitle(const FlashTarget& target);
