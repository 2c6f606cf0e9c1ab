#pragma once
// For the Win32 backends: a Win32 error code in the system's words, without
// the line end and full stop that FormatMessage puts behind them.

// The text lives until the next call.
const char* win32ErrorText(unsigned long code);
