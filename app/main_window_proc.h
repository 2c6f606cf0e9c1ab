#pragma once
// The main window's procedure and the dispatch of its commands and keys.

#include <cstdint>

#include "platform/platform.h"

struct FlashTarget;

int mainWindowProc(FlashTarget& target, const Message& message);

// Runs command `commandId`; false when it is none of the program's commands.
bool handleMenuCommand(FlashTarget& target, uint32_t commandId);

// F10 and F11 single-step; false for every other key.
bool handleKeyDown(FlashTarget& target, uint32_t virtualKey);
