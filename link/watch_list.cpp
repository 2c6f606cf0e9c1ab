#include "link/watch_list.h"

#include "link/frame_script.h"
#include "link/frames.h"
#include "link/stepping.h"
#include "link/target.h"

namespace {
constexpr uint16_t PageRegister = 0x0030;

uint8_t high(uint16_t value) { return static_cast<uint8_t>(value >> 8); }
uint8_t low(uint16_t value) { return static_cast<uint8_t>(value); }

void valuesRead(Target& target, uint8_t errorCode)
{
    target.watches.read = errorCode == 0;
    reportOutcome(target, {Transaction::WatchedValues, errorCode == 0 ? OutcomeKind::Done : OutcomeKind::BoardError,
                           errorCode});
}
} // namespace

void watchValues(Target& target, const std::vector<WatchedValue>& values)
{
    WatchList& watches = target.watches;
    watches.values = values;
    watches.bytes.assign(values.size(), {});
    watches.read = false;
}

void readWatchedValues(Target& target, bool afterStop)
{
    WatchList& watches = target.watches;
    const uint8_t page = target.targetState.currentPage;
    clearScript(target);
    for (size_t i = 0; i < watches.values.size(); ++i) {
        const WatchedValue& value = watches.values[i];
        if (value.page != 0) addScriptFrame(target, {WriteByte, high(PageRegister), low(PageRegister), value.page});
        addScriptFrame(target,
                       {ReadBlock, high(value.address), low(value.address), static_cast<uint8_t>(value.size - 1)},
                       value.size, watches.bytes[i].data());
        if (value.page != 0) addScriptFrame(target, {WriteByte, high(PageRegister), low(PageRegister), page});
    }
    runScript(target, valuesRead, afterStop);
}

void watchListSeesOutcome(Target& target, const Outcome& outcome)
{
    if (target.watches.values.empty()) return;
    if (outcome.transaction == Transaction::Stepping) readWatchedValues(target, false);
    const bool stop = outcome.transaction == Transaction::StopSequence && outcome.kind == OutcomeKind::Done;
    if (stop && !steppingActive(target) && !target.watchpoint.armed) readWatchedValues(target, true);
    // The stop's reason is read first.
    if (outcome.transaction == Transaction::StopReason) readWatchedValues(target, false);
}
