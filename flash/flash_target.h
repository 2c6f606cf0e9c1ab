#pragma once
// A target with the flash sequences: the link's target, the image that
// "Program" loads, and what the erase, programming, upload and checksum
// states keep between two bytes.

#include <cstdint>
#include <memory>
#include <string>

#include "flash/board_checksums.h"
#include "flash/flash_image.h"
#include "flash/flash_progress.h"
#include "flash/monitor_upload.h"
#include "flash/program_file.h"
#include "link/target.h"

struct FlashTarget : Target {
    FlashImage flashImage{};
    // Where "Program" loads a file before it becomes flashImage; made at the
    // first load and kept, so that no load allocates.
    std::unique_ptr<FlashImage> spareImage;
    // "Delete Program and program new": programming follows the erase.
    int32_t programAfterErase = 0;
    // The parameter block too: the erase before programming takes page 3D
    // after the program pages, and the walk programs the image's page 3D.
    bool parameterBlock = false;
    // The program pages (bit page - 3C) that the erase before programming
    // passes over: those a job found to hold what programming leaves there,
    // or erased already. None for the window, which erases them all.
    uint8_t keptPages = 0;
    UploadFile uploadFile;
    // The file the FLASH menu programs and the file the upload replaces, in
    // the current directory unless a front end names others.
    const char* programFileName = "ETHERNET.s19";
    // Holds the program file a front end names at run time (the window's
    // "Program File..."), for programFileName to point at.
    std::string chosenProgramFile;
    const char* uploadFileName = "Monitor.bin";
    // The ELF file whose symbols the window names addresses by, for its
    // title; empty without symbols.
    std::string symbolsFileName;
    // Why the program file was last refused, for the LoadFile outcome's words.
    ProgramFileError programFileError;
    // Told of each step of the flash sequences; unset, nobody is.
    FlashProgressReceiver progressReceiver;
    // The board's checksums and the work area they run in.
    BoardChecksums checksums;

    // With the erase, programming, upload and checksum states registered.
    FlashTarget();
    // An upload under way ends with the target: its temporary file is removed.
    ~FlashTarget();
};

// The flash states are registered only by a FlashTarget on itself, so a
// target in one of them is one.
FlashTarget& flashTargetOf(Target& target);

// A flash sequence is over: the parser goes back to Idle, then the outcome
// goes to whoever started the sequence.
void endFlashTransaction(FlashTarget& target, const Outcome& outcome);
