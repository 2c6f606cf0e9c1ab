#pragma once
// The debug module, registers 0020-002F, in breakpoint mode: comparators A,
// B and C, each an address with its page byte (PAGSEL, EXTCMP). A tagged
// comparator stops the program before the instruction at its address runs;
// a forced one after the instruction whose access matched it, reads,
// writes or both as its RWxEN/RWx say. C is enabled by DBGC2's BKCEN (TAGC
// tags), A and B as a pair by BKABEN (TAGAB tags; DBGC3 holds their byte
// masks and read/write bits). The trace buffer (DBGC1's capture, DBGSC,
// DBGTB, DBGCNT) is not modelled: those registers keep what is written.

#include <cstdint>

struct Chip;

constexpr uint16_t Dbgc1Address = 0x0020;
constexpr uint16_t DbgccxAddress = 0x0025;
constexpr uint16_t Dbgc2Address = 0x0028;
constexpr uint16_t Dbgc3Address = 0x0029;
constexpr uint16_t DbgcaxAddress = 0x002A;
constexpr uint16_t DbgcbxAddress = 0x002D;
constexpr uint16_t DebugModuleEnd = 0x002F;

// DBGC2
constexpr uint8_t Bkaben = 0x80;
constexpr uint8_t Full = 0x40;
constexpr uint8_t Tagab = 0x10;
constexpr uint8_t Bkcen = 0x08;
constexpr uint8_t Tagc = 0x04;
constexpr uint8_t Rwcen = 0x02;
constexpr uint8_t Rwc = 0x01;
// DBGC3: A's mask in bits 7-6, B's in 5-4, then RWAEN RWA RWBEN RWB.
constexpr uint8_t Rwaen = 0x08;
constexpr uint8_t Rwa = 0x04;
constexpr uint8_t Rwben = 0x02;
constexpr uint8_t Rwb = 0x01;
// DBGCxX: PAGSEL in bits 7-6 (01: the program page), EXTCMP in 5-0.
constexpr uint8_t PagselMask = 0xC0;
constexpr uint8_t PagselProgramPage = 0x40;
constexpr uint8_t ExtcmpMask = 0x3F;

constexpr int DebugComparatorCount = 3;
constexpr uint32_t NoTaggedAddress = 0x10000;

enum class BusAccess : uint8_t { Read, Write };

struct DebugModule {
    // A forced comparator matched an access of the instruction under way.
    bool forcedMatch;
};

void resetDebugModule(Chip& chip, DebugModule& debug);
// The addresses of the tagged comparators (C, A, B), NoTaggedAddress for
// one that tags nothing: where the CPU is to look at its PC.
void taggedAddresses(const Chip& chip, uint32_t (&addresses)[DebugComparatorCount]);
// Whether a tagged comparator matches the instruction at `address` with the
// program page `page` in.
bool tagMatches(const Chip& chip, uint16_t address, uint8_t page);
// A CPU access: sets `forcedMatch` when a forced comparator matches it.
void watchAccess(const Chip& chip, DebugModule& debug, uint16_t address, uint8_t page, BusAccess access);
// Whether a forced comparator may match an access in the 256-byte block
// `block`, which the CPU must then reach through the callbacks.
bool watchesBlock(const Chip& chip, int block);
