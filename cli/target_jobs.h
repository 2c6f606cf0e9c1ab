#pragma once
// The debug and memory jobs: each gives the window's command with the values
// its dialog would have stored, waits for the reply and prints what came;
// with the program's symbols, PC's place and source line too. Each returns
// the exit status, after a message when it failed.

#include <cstdint>

#include "cli/banked_address.h"
#include "cli/job.h"

// The register view's lines, PC with its page ("PC  = 0x[3E]4093"), the
// instruction at PC; with `compared` (the registers before were read), a
// changed register marked with "*" where the window paints it green and the
// flags with "^" and "!" as the window shows them.
void printRegisters(const Job& job, bool compared);

// Reads the registers as a stop sequence does, with the page register and
// the instruction at PC, and prints them as a step does.
int registersJob(Job& job);
int stepJob(Job& job, uint32_t steps);
int runJob(Job& job);
int haltJob(Job& job);
int resetJob(Job& job);
int partIdJob(Job& job);
int listJob(Job& job);
// At a plain address as the window reads and writes it, or at PP:AAAA
// through the page window with the page selected and the page register put
// back after; there the byte goes in a block write of one byte, which
// programs flash.
int dumpJob(Job& job, const BankedAddress& at, uint32_t count);
int writeJob(Job& job, const BankedAddress& at, uint8_t value);
int bankJob(Job& job, uint8_t value);
// "SET PC" and "Clear CCR" with the value given, then the registers as
// registersJob prints them.
int setPcJob(Job& job, uint16_t address);
int setCcrJob(Job& job, uint8_t value);
