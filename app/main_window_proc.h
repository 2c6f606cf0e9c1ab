#pragma once
// The main window's procedure and the dispatch of its commands and keys.

#include <cstdint>

#include "platform/platform.h"

struct FlashTarget;
struct SymbolTable;

// `symbols` are the program's, for the views and the BreakPoint dialog; null
// without them.
int mainWindowProc(FlashTarget& target, const Message& message, const SymbolTable* symbols = nullptr);

// Runs command `commandId`; false when it is none of the program's commands.
bool handleMenuCommand(FlashTarget& target, uint32_t commandId, const SymbolTable* symbols = nullptr);

// True for the commands and keys that send to the board (every command but
// Info, Beenden and Get Memory Map; F10 and F11).
bool talksToBoard(const Message& message);

// True for the commands and keys that send to the board: every command but
// Info, Beenden and Get Memory Map, and F10 and F11.
bool talksToBoard(const Message& message);

// F10 and F11 single-step; false for every other key.
bool handleKeyDown(FlashTarget& target, uint32_t virtualKey);
