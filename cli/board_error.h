#pragma once
// The board's error codes in the command line's messages: "error E5", and
// for a code whose cause the monitor tells, that cause in words.

#include <cstdint>
#include <string>

// "error E2 (the target is running: halt it first)", "error E5".
std::string boardErrorText(uint8_t code);
