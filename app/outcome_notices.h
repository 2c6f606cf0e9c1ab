#pragma once
// What the window makes of an outcome: the views are repainted when a debug
// transaction brought data, and a flash sequence ends with its notice.

struct FlashTarget;
struct Outcome;

void showOutcome(FlashTarget& target, const Outcome& outcome);
