#pragma once
// The file that "Program" loads: S-records, or the program's ELF file, whose
// allocated sections with contents make the image. Told by content.

#include "flash/flash_image.h"
#include "flash/srecord_loader.h"
#include "symbols/elf_error.h"

struct ProgramFileError {
    bool elfFile = false; // which of the two below tells the fault
    SRecordError records{};
    ElfError elf{};
};

// Clears the cells of `image`, then loads the file at `path` into them; on
// success the walk is set back to the image's start. A refused file leaves
// the image empty and the walk as it was. A file that sets no byte is
// refused, since programming it would only erase, and so is one that sets
// any byte of page 3D unless `parameterBlock` asks for it. S-records and an
// ELF file's load addresses are placed by the same rules
// (flash/load_address.h): no byte in the register block or the monitor's
// code, none given two values. An ELF section's load address is what counts,
// not the address it runs at: data kept in RAM may load into the flash.
bool loadProgramFile(const char* path, FlashImage& image, ProgramFileError& error, bool parameterBlock = false);

// "ETHERNET.s19, line 4: the checksum does not match." or
// "demo.elf: not an ELF file."
void describeProgramFileError(const char* path, const ProgramFileError& error, char* text, int size);
