#include "link/comparators.h"

#include "link/frame_script.h"
#include "link/frames.h"
#include "link/target.h"

namespace {
// Offsets into the image from 0020.
constexpr int Dbgc1 = 0x00;
constexpr int Dbgc2 = 0x08;
constexpr int Dbgc3 = 0x09;
constexpr int PageOffsets[ComparatorCount] = {0x05, 0x0A, 0x0D}; // DBGCCX, DBGCAX, DBGCBX

constexpr uint8_t Bkaben = 0x80;
constexpr uint8_t Tagab = 0x10;
constexpr uint8_t Bkcen = 0x08;
constexpr uint8_t Tagc = 0x04;
constexpr uint8_t Rwcen = 0x02;
constexpr uint8_t Rwc = 0x01;
constexpr uint8_t PagselMask = 0xC0;
constexpr uint8_t PagselProgramPage = 0x40;
constexpr uint8_t ExtcmpMask = 0x3F;
constexpr uint8_t ArmedDbgc1 = 0xE0;

// RWxEN and RWx, as two bits, for an access.
uint8_t readWriteBits(WatchedAccess access)
{
    constexpr uint8_t bits[] = {0x02, 0x03, 0x00};
    return bits[static_cast<int>(access)];
}

WatchedAccess accessOf(uint8_t bits)
{
    if ((bits & 0x02) == 0) return WatchedAccess::Either;
    return (bits & 0x01) != 0 ? WatchedAccess::Read : WatchedAccess::Write;
}

Comparator placeOf(const DebugModuleImage& image, int index)
{
    const int offset = PageOffsets[index];
    const uint8_t page = image[offset];
    Comparator comparator;
    comparator.address = static_cast<uint16_t>(image[offset + 1] << 8 | image[offset + 2]);
    comparator.page = (page & PagselMask) == PagselProgramPage ? page & ExtcmpMask : -1;
    return comparator;
}

void setPlace(DebugModuleImage& image, int index, const Comparator& comparator)
{
    const int offset = PageOffsets[index];
    image[offset] = comparator.page >= 0 ? static_cast<uint8_t>(PagselProgramPage | (comparator.page & ExtcmpMask)) : 0;
    image[offset + 1] = static_cast<uint8_t>(comparator.address >> 8);
    image[offset + 2] = static_cast<uint8_t>(comparator.address);
}

bool samePlace(const Comparator& a, const Comparator& b) { return a.address == b.address && a.page == b.page; }

bool tags(ComparatorUse use) { return use == ComparatorUse::Breakpoint || use == ComparatorUse::Borrowed; }
bool used(const Comparator& comparator) { return comparator.use != ComparatorUse::Free; }

// The frames of the image's groups, written when a byte of one differs;
// DBGC1 last, as the window arms.
struct Group {
    int offset;
    int length;
};
constexpr Group groups[] = {{0x05, 1}, {0x06, 2}, {Dbgc2, 2}, {0x0A, 1}, {0x0B, 2}, {0x0D, 1}, {0x0E, 2}, {Dbgc1, 1}};
} // namespace

const char* comparatorName(int index)
{
    constexpr const char* names[] = {"C", "A", "B"};
    return names[index];
}

Comparators comparatorsOf(const DebugModuleImage& image)
{
    Comparators comparators;
    for (int index = 0; index < ComparatorCount; ++index) comparators[index] = placeOf(image, index);
    const uint8_t c2 = image[Dbgc2];
    const uint8_t c3 = image[Dbgc3];
    Comparator& c = comparators[ComparatorC];
    if ((c2 & Bkcen) != 0) {
        c.use = (c2 & Tagc) != 0 ? ComparatorUse::Breakpoint : ComparatorUse::Watchpoint;
        c.access = accessOf(c2 & (Rwcen | Rwc));
    }
    if ((c2 & Bkaben) != 0) {
        Comparator& a = comparators[ComparatorA];
        Comparator& b = comparators[ComparatorB];
        const ComparatorUse use = (c2 & Tagab) != 0 ? ComparatorUse::Breakpoint : ComparatorUse::Watchpoint;
        a.use = use;
        a.access = accessOf(static_cast<uint8_t>(c3 >> 2));
        b.access = accessOf(c3);
        const bool matchesAsA = samePlace(a, b) && (use == ComparatorUse::Breakpoint || a.access == b.access);
        b.use = matchesAsA ? ComparatorUse::Free : use;
    }
    return comparators;
}

DebugModuleImage imageOf(const Comparators& comparators, const DebugModuleImage& base)
{
    DebugModuleImage image = base;
    const Comparator& c = comparators[ComparatorC];
    // A pair's free comparator takes its partner's place and access.
    const Comparator& a = used(comparators[ComparatorA]) ? comparators[ComparatorA] : comparators[ComparatorB];
    const Comparator& b = used(comparators[ComparatorB]) ? comparators[ComparatorB] : a;
    uint8_t c2 = 0;
    uint8_t c3 = 0;
    if (used(c)) {
        setPlace(image, ComparatorC, c);
        c2 |= tags(c.use) ? Bkcen | Tagc : Bkcen | readWriteBits(c.access);
    }
    if (used(a)) {
        setPlace(image, ComparatorA, a);
        setPlace(image, ComparatorB, b);
        c2 |= tags(a.use) ? Bkaben | Tagab : Bkaben;
        if (!tags(a.use)) c3 = static_cast<uint8_t>(readWriteBits(a.access) << 2 | readWriteBits(b.access));
    }
    image[Dbgc2] = c2;
    image[Dbgc3] = c3;
    if (c2 != 0) image[Dbgc1] = ArmedDbgc1;
    return image;
}

int freeTaggedComparator(const Comparators& comparators)
{
    if (!used(comparators[ComparatorC])) return ComparatorC;
    const Comparator& a = comparators[ComparatorA];
    if (used(a) && !tags(a.use)) return NoComparator;
    if (!used(a)) return ComparatorA;
    return used(comparators[ComparatorB]) ? NoComparator : ComparatorB;
}

void addDebugModuleRead(Target& target, DebugModuleImage& into)
{
    addScriptFrame(target, {ReadBlock, 0x00, static_cast<uint8_t>(DebugModuleAddress), DebugModuleSize - 1},
                   DebugModuleSize, into.data());
}

void addDebugModuleWrites(Target& target, const DebugModuleImage& from, const DebugModuleImage& to)
{
    for (const Group& group : groups) {
        const int o = group.offset;
        const auto address = static_cast<uint8_t>(DebugModuleAddress + o);
        if (group.length == 1 && from[o] != to[o]) addScriptFrame(target, {WriteByte, 0x00, address, to[o]});
        if (group.length == 2 && (from[o] != to[o] || from[o + 1] != to[o + 1]))
            addScriptFrame(target, {WriteWord, 0x00, address, to[o], to[o + 1]});
    }
}

namespace {
bool isBreakpointAt(const Comparator& comparator, uint16_t address, int page)
{
    return comparator.use == ComparatorUse::Breakpoint && comparator.address == address && comparator.page == page;
}

void moduleDone(Target& target, uint8_t errorCode)
{
    Outcome outcome{Transaction::DebugModule, errorCode == 0 ? OutcomeKind::Done : OutcomeKind::BoardError};
    outcome.code = errorCode;
    reportOutcome(target, outcome);
}
} // namespace

ArmRefusal addBreakpoint(Comparators& comparators, uint16_t address, int page)
{
    for (const Comparator& comparator : comparators)
        if (isBreakpointAt(comparator, address, page)) return ArmRefusal::None;
    const int index = freeTaggedComparator(comparators);
    if (index == NoComparator) {
        if (comparators[ComparatorA].use == ComparatorUse::Watchpoint) return ArmRefusal::WatchpointArmed;
        return ArmRefusal::NoneFree;
    }
    comparators[static_cast<size_t>(index)] = {ComparatorUse::Breakpoint, address, page, WatchedAccess::Write};
    return ArmRefusal::None;
}

bool clearBreakpoint(Comparators& comparators, uint16_t address, int page)
{
    for (Comparator& comparator : comparators) {
        if (!isBreakpointAt(comparator, address, page)) continue;
        comparator.use = ComparatorUse::Free;
        return true;
    }
    return false;
}

void clearBreakpoints(Comparators& comparators)
{
    for (Comparator& comparator : comparators)
        if (comparator.use == ComparatorUse::Breakpoint) comparator.use = ComparatorUse::Free;
}

ArmRefusal setWatchpoint(Comparators& comparators, uint16_t address, int page, int size, WatchedAccess access)
{
    Comparator& c = comparators[ComparatorC];
    Comparator& a = comparators[ComparatorA];
    Comparator& b = comparators[ComparatorB];
    if (tags(b.use) && tags(a.use)) return ArmRefusal::PairTaken;
    Comparator& breakpoint = tags(a.use) ? a : b;
    if (tags(breakpoint.use)) {
        if (used(c)) return ArmRefusal::PairTaken;
        c = breakpoint;
    }
    a = {ComparatorUse::Watchpoint, address, page, access};
    b = {size == 2 ? ComparatorUse::Watchpoint : ComparatorUse::Free, static_cast<uint16_t>(address + 1), page, access};
    return ArmRefusal::None;
}

void clearWatchpoint(Comparators& comparators)
{
    for (Comparator& comparator : comparators)
        if (comparator.use == ComparatorUse::Watchpoint) comparator.use = ComparatorUse::Free;
}

void readDebugModule(Target& target, DebugModuleImage& into)
{
    clearScript(target);
    addDebugModuleRead(target, into);
    runScript(target, moduleDone, false);
}

void writeDebugModule(Target& target, const DebugModuleImage& from, const DebugModuleImage& to)
{
    clearScript(target);
    addDebugModuleWrites(target, from, to);
    runScript(target, moduleDone, false);
}
