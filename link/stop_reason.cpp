#include "link/stop_reason.h"

#include <cstdio>

#include "link/watched_value.h"

namespace {
std::string hexAddress(uint16_t address)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04X", address);
    return text;
}
} // namespace

std::string armedPlace(uint16_t address, int page, const AddressName& nameOf)
{
    char text[16];
    if (page >= 0) {
        std::snprintf(text, sizeof text, "%02X:%04X", page, address);
        return text;
    }
    std::string place = hexAddress(address);
    const std::string name = nameOf ? nameOf(address) : std::string();
    return name.empty() ? place : place + " <" + name + ">";
}

int watchedSize(const Comparators& comparators)
{
    if (comparators[ComparatorA].use != ComparatorUse::Watchpoint) return 0;
    return comparators[ComparatorB].use == ComparatorUse::Watchpoint ? 2 : 1;
}

bool stoppedByWatchpoint(const Comparators& comparators, uint16_t pc)
{
    for (const Comparator& comparator : comparators) {
        if (comparator.use == ComparatorUse::Breakpoint && comparator.address == pc) return false;
    }
    return watchedSize(comparators) > 0;
}

std::string stopReasonText(const Comparators& comparators, uint16_t pc, const uint8_t* watchedBytes,
                           const AddressName& nameOf)
{
    for (const Comparator& comparator : comparators) {
        if (comparator.use == ComparatorUse::Breakpoint && comparator.address == pc)
            return "stopped at breakpoint " + armedPlace(comparator.address, comparator.page, nameOf);
    }
    if (!stoppedByWatchpoint(comparators, pc)) return "stopped at " + hexAddress(pc) + " (BGND or SWI)";
    const Comparator& watched = comparators[ComparatorA];
    const std::string name = nameOf ? nameOf(watched.address) : std::string();
    WatchedValue value{name.empty() ? hexAddress(watched.address) : name, watched.address, 0,
                       watchedSize(comparators)};
    // "SUM = 00 1E" as "SUM written (2002 = 00 1E)".
    const std::string line = watchedValueLine(value, watchedBytes);
    constexpr const char* verbs[] = {"written", "read", "read or written"};
    return value.name + " " + verbs[static_cast<int>(watched.access)] + " (" + hexAddress(watched.address) + " = " +
           line.substr(line.find(" = ") + 3) + ") by the instruction before " + hexAddress(pc);
}
