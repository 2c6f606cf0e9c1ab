#pragma once
// The chip's debug module as one table of its three comparators, C, A and
// B: each one's address, the program page it matches in, and what it is
// used for (a user's breakpoint, a watchpoint, a stepping sequence's
// borrow). The board's registers 0020-002F are read into an image, the
// table is told from it and made into one again, and a change of image is
// written back with the frames of the bytes that differ: arming, reading
// back and putting back are that one path.
//
// C is a tagged breakpoint on its own (DBGC2's BKCEN and TAGC). A and B are
// enabled as a pair (BKABEN) and share TAGAB: two breakpoints, or one
// watchpoint (forced, its reads or writes by RWxEN/RWx) on one byte (A) or
// a word (A and B on its two bytes). A pair's comparator that is free holds
// its partner's address, so that it matches nothing more.

#include <array>
#include <cstdint>

struct Target;

constexpr uint16_t DebugModuleAddress = 0x0020;
constexpr int DebugModuleSize = 16;
using DebugModuleImage = std::array<uint8_t, DebugModuleSize>;

constexpr int ComparatorCount = 3;
constexpr int ComparatorC = 0;
constexpr int ComparatorA = 1;
constexpr int ComparatorB = 2;
constexpr int NoComparator = -1;

enum class ComparatorUse : uint8_t { Free, Breakpoint, Watchpoint, Borrowed };
enum class WatchedAccess : uint8_t { Write, Read, Either };

struct Comparator {
    ComparatorUse use = ComparatorUse::Free;
    uint16_t address = 0;
    int page = -1; // the program page it matches in alone (PAGSEL 01), -1 for any
    WatchedAccess access = WatchedAccess::Write; // a watchpoint's
};

using Comparators = std::array<Comparator, ComparatorCount>;

// The comparators' letters by index: "C", "A", "B".
const char* comparatorName(int index);

Comparators comparatorsOf(const DebugModuleImage& image);
// The image that arms `comparators`; the trace's registers as in `base`,
// DBGC1 0xE0 while a comparator is used (as the window's breakpoint arms
// it), else as in `base`.
DebugModuleImage imageOf(const Comparators& comparators, const DebugModuleImage& base);

// The comparator a stepping sequence may borrow for its breakpoint: C,
// then the tagged pair's free one; NoComparator when all that can tag are
// taken (three breakpoints, or one and a watchpoint).
int freeTaggedComparator(const Comparators& comparators);

// Why a change of the table was refused.
enum class ArmRefusal : uint8_t {
    None,
    NoneFree,        // three breakpoints are armed
    WatchpointArmed, // the pair watches: C alone takes a breakpoint
    PairTaken,       // the pair holds two breakpoints, or one that C cannot take over
};

// A code breakpoint at `address` (in `page` alone, -1 for any) on C, then A,
// then B; one already armed there is kept as it is.
ArmRefusal addBreakpoint(Comparators& comparators, uint16_t address, int page);
// Disarms the breakpoint there; false when none is.
bool clearBreakpoint(Comparators& comparators, uint16_t address, int page);
void clearBreakpoints(Comparators& comparators);
// A watchpoint on A (and B for a word's second byte) over `size` bytes (1 or
// 2) at `address` (in `page` alone, -1 for any); a breakpoint on the pair
// moves to C when C is free.
ArmRefusal setWatchpoint(Comparators& comparators, uint16_t address, int page, int size, WatchedAccess access);
void clearWatchpoint(Comparators& comparators);

// Reads 0020-002F into `into`, or writes the frames that take the board
// from `from` to `to`; either ends with a Transaction::DebugModule outcome
// (BoardError with the first error code). The images outlive the outcome.
void readDebugModule(Target& target, DebugModuleImage& into);
void writeDebugModule(Target& target, const DebugModuleImage& from, const DebugModuleImage& to);

// Adds to the target's frame script: the read of 0020-002F into `into`;
// the writes that take the board from `from` to `to` (the address and page
// bytes, DBGC2 and DBGC3, then DBGC1).
void addDebugModuleRead(Target& target, DebugModuleImage& into);
void addDebugModuleWrites(Target& target, const DebugModuleImage& from, const DebugModuleImage& to);
