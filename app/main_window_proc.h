#pragma once
// The main window's procedure and the dispatch of its commands and keys.

#include <cstdint>

#include "platform/platform.h"

struct FlashTarget;
struct WindowSymbols;

// `symbols` are the program's, for the views, the BreakPoint dialog and the
// steps, and for "Program File..." to replace; null without them.
int mainWindowProc(FlashTarget& target, const Message& message, WindowSymbols* symbols = nullptr);

// Runs command `commandId`; false when it is none of the program's commands.
bool handleMenuCommand(FlashTarget& target, uint32_t commandId, WindowSymbols* symbols = nullptr);

// True for the commands and keys that send to the board: every command but
// Info, Beenden and Get Memory Map, and F10 and F11.
bool talksToBoard(const Message& message);

// F10 and F11 single-step; false for every other key.
bool handleKeyDown(FlashTarget& target, uint32_t virtualKey);
