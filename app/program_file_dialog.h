#pragma once
// "Program File...": a file dialog for an S-record or ELF file, opened in the
// folder of the file "Program" uses. The chosen file becomes that file until
// the window closes, and is erased and programmed as "Delete Program and
// program new" does, with its symbols when it is an ELF file (see
// window_symbols.h); Cancel changes nothing.

struct FlashTarget;
struct WindowSymbols;

void programFileFromDialog(FlashTarget& target, WindowSymbols& symbols);

// Makes `path` the file that "Program" uses, by its full path, so that its
// notices name it so.
void useProgramFile(FlashTarget& target, const char* path);
