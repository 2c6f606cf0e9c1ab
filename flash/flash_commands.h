#pragma once
// The FLASH menu and "Upload Monitor".

struct FlashTarget;
struct Outcome;

void deleteAllFlash(FlashTarget& target);
void programFlash(FlashTarget& target);
void deleteProgram(FlashTarget& target);
void deleteProgramAndProgramNew(FlashTarget& target);
void deleteParameterBlock(FlashTarget& target);
void uploadMonitor(FlashTarget& target);

// Loads programFileName into the spare image, which then becomes the
// target's. False after the LoadFile outcome, with the fault kept for its
// words.
bool loadProgramFileImage(FlashTarget& target);

// "Program" and "Delete Program and program new" on the image the target
// holds, for a front end that loaded the file itself.
void programImage(FlashTarget& target);
void eraseAndProgramImage(FlashTarget& target);

// The LoadFile outcome in words: "ETHERNET.s19, line 4: the checksum does not match."
// or "demo.elf: not an ELF file.", from the fault the target kept.
void describeLoadFault(const FlashTarget& target, const Outcome& outcome, char* text, int size);
