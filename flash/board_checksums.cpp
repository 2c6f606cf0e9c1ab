#include "flash/board_checksums.h"

#include <algorithm>
#include <cstring>

#include "flash/crc32.h"
#include "flash/flash_target.h"
#include "link/frame_script.h"
#include "link/frames.h"
#include "link/reply_handlers.h"
#include "link/tail_rule.h"
#include "link/timed_steps.h"

namespace {
constexpr uint16_t BreakpointControl = 0x0020;
constexpr uint16_t BreakpointAddress = 0x0026;
constexpr uint16_t BreakpointMode = 0x0028;
constexpr uint16_t PageRegister = 0x0030;
constexpr int RegistersFrom0026 = 11;
constexpr uint8_t InterruptMask = 0x10;
constexpr int LargestBlock = 256;
constexpr int BlockHead = 4;

uint8_t high(uint16_t value) { return static_cast<uint8_t>(value >> 8); }
uint8_t low(uint16_t value) { return static_cast<uint8_t>(value); }

BoardChecksums& checksumsOf(Target& target) { return flashTargetOf(target).checksums; }

uint16_t boardAddress(const BoardChecksums& c, int offset) { return static_cast<uint16_t>(c.area.start + offset); }

// ReadBlock frames for the work area's bytes [from, to) into `into`, which
// holds them from `from` on.
void addReads(Target& target, int from, int to, uint8_t* into)
{
    const BoardChecksums& c = checksumsOf(target);
    for (int offset = from; offset < to; offset += LargestBlock) {
        const int count = std::min(LargestBlock, to - offset);
        const uint16_t address = boardAddress(c, offset);
        addScriptFrame(target, {ReadBlock, high(address), low(address), static_cast<uint8_t>(count - 1)}, count,
                       into + (offset - from));
    }
}

// WriteBlock frames for the work area's bytes [from, to), taken from `source`
// at `from`; the frames are made in the target's block frames, which stay
// until the script has sent them.
void addWrites(Target& target, int from, int to, const uint8_t* source)
{
    BoardChecksums& c = checksumsOf(target);
    uint8_t* frame = c.blockFrames.data();
    for (int offset = from; offset < to; offset += LargestBlock) {
        const int count = std::min(LargestBlock, to - offset);
        const uint16_t address = boardAddress(c, offset);
        frame[0] = WriteBlock;
        frame[1] = high(address);
        frame[2] = low(address);
        frame[3] = static_cast<uint8_t>(count - 1);
        std::memcpy(frame + BlockHead, source + offset, static_cast<size_t>(count));
        addHeldScriptFrame(target, frame, BlockHead + count);
        frame += BlockHead + count;
    }
}

void addWritePc(Target& target, uint16_t address) { addScriptFrame(target, {WritePc, high(address), low(address)}); }

void report(FlashTarget& target, OutcomeKind kind, uint8_t code)
{
    BoardChecksums& c = target.checksums;
    c.phase = ChecksumPhase::None;
    Outcome outcome{Transaction::Checksums, kind};
    outcome.code = code;
    endFlashTransaction(target, outcome);
}

void restored(Target& link, uint8_t errorCode)
{
    FlashTarget& target = flashTargetOf(link);
    BoardChecksums& c = target.checksums;
    c.loaded = false;
    if (errorCode != 0 && c.endKind == OutcomeKind::Done) {
        report(target, OutcomeKind::BoardError, errorCode);
        return;
    }
    report(target, c.endKind, c.endCode);
}

// The work area's bytes, PC, CCR, the page register where a run may have
// left another one, and the breakpoint, as they were found.
void restore(FlashTarget& target, OutcomeKind kind, uint8_t code = 0)
{
    BoardChecksums& c = target.checksums;
    c.phase = ChecksumPhase::Restoring;
    c.endKind = kind;
    c.endCode = code;
    const uint8_t* registers = c.registers.bytes;
    const uint8_t* found = c.registersFrom0026.data();
    clearScript(target);
    addWrites(target, 0, c.savedBytes, c.saved.data());
    addScriptFrame(target, {WritePc, registers[PcOffset], registers[PcOffset + 1]});
    addScriptFrame(target, {WriteCcr, registers[CcrOffset]});
    if (c.pageSelected) {
        const uint8_t page = found[PageRegister - BreakpointAddress];
        addScriptFrame(target, {WriteByte, high(PageRegister), low(PageRegister), page});
    }
    addScriptFrame(target, {WriteWord, high(BreakpointAddress), low(BreakpointAddress), found[0], found[1]});
    addScriptFrame(target, {WriteByte, high(BreakpointMode), low(BreakpointMode), found[2]});
    addScriptFrame(target, {WriteByte, high(BreakpointControl), low(BreakpointControl), c.breakpointControl});
    runScript(target, restored, false);
}

// A script's first error code ends the sequence, with anything written put back.
bool refused(FlashTarget& target, uint8_t errorCode)
{
    if (errorCode == 0) return false;
    if (target.checksums.loaded) {
        restore(target, OutcomeKind::BoardError, errorCode);
    } else {
        report(target, OutcomeKind::BoardError, errorCode);
    }
    return true;
}

void checksumTimedOut(Target& link)
{
    BoardChecksums& c = checksumsOf(link);
    c.haltSent = true;
    sendFrame(link, HaltFrame);
}

// The Run's tail came: the routine runs until its stop report.
void running(Target& link, uint8_t errorCode)
{
    FlashTarget& target = flashTargetOf(link);
    if (refused(target, errorCode)) return;
    BoardChecksums& c = target.checksums;
    if (c.phase != ChecksumPhase::Ending) c.phase = ChecksumPhase::Running;
    c.haltSent = false;
    target.targetState.replyState = ReplyState::ChecksumRun;
    scheduleStep(target, c.timeLimitMilliseconds, checksumTimedOut);
}

// The frames before the run were all taken: the run, which a refused frame
// would have made the run of a routine only partly loaded or not armed.
void loaded(Target& link, uint8_t errorCode)
{
    FlashTarget& target = flashTargetOf(link);
    if (refused(target, errorCode)) return;
    BoardChecksums& c = target.checksums;
    c.pageSelected = true;
    clearScript(target);
    addScriptFrame(target, {Run});
    runScript(target, running, false);
}

// The count and the records of the run's ranges, into the image from the count on.
void composeRanges(BoardChecksums& c)
{
    uint8_t* at = &c.image[ChecksumRoutineCount];
    at[0] = high(static_cast<uint16_t>(c.batch));
    at[1] = low(static_cast<uint16_t>(c.batch));
    uint8_t* record = &c.image[ChecksumRoutineRanges];
    for (size_t i = 0; i < c.batch; ++i, record += RangeRecordBytes) {
        const ChecksumRange& range = c.ranges[c.next + i];
        record[0] = range.page;
        record[1] = high(range.start);
        record[2] = low(range.start);
        record[3] = high(range.length);
        record[4] = low(range.length);
    }
}

void takeBatch(BoardChecksums& c)
{
    c.batch = std::min(c.ranges.size() - c.next, static_cast<size_t>(checksumRunCapacity(c.area)));
}

// The routine is loaded: the next run's ranges written, any bytes of the
// work area it reaches beyond those saved read first, PC at the entry.
void runBatch(FlashTarget& target)
{
    BoardChecksums& c = target.checksums;
    takeBatch(c);
    const int used = workAreaBytesFor(static_cast<int>(c.batch));
    c.phase = ChecksumPhase::Loading;
    clearScript(target);
    if (used > c.savedBytes) {
        addReads(target, c.savedBytes, used, &c.saved[c.savedBytes]);
        c.savedBytes = static_cast<uint16_t>(used);
    }
    composeRanges(c);
    addWrites(target, ChecksumRoutineCount, used, c.image.data());
    addWritePc(target, boardAddress(c, ChecksumRoutineEntry));
    runScript(target, loaded, false);
}

// What was saved is in: the routine, the slots and the ranges written, CCR
// masking interrupts, the breakpoint armed at the routine's stop, PC at its
// entry.
void saved(Target& link, uint8_t errorCode)
{
    FlashTarget& target = flashTargetOf(link);
    if (refused(target, errorCode)) return;
    BoardChecksums& c = target.checksums;
    c.loaded = true;
    c.phase = ChecksumPhase::Loading;
    std::memcpy(c.image.data(), ChecksumRoutineBytes, ChecksumRoutineRegisters);
    std::memcpy(&c.image[ChecksumRoutineRegisters], c.registers.bytes, RegisterBlockSize);
    c.image[ChecksumRoutinePage] = c.registersFrom0026[PageRegister - BreakpointAddress];
    composeRanges(c);
    const uint16_t stop = boardAddress(c, ChecksumRoutineStop);
    clearScript(target);
    addWrites(target, 0, c.savedBytes, c.image.data());
    addScriptFrame(target, {WriteCcr, static_cast<uint8_t>(c.registers.bytes[CcrOffset] | InterruptMask)});
    addScriptFrame(target, {WriteWord, high(BreakpointAddress), low(BreakpointAddress), high(stop), low(stop)});
    addScriptFrame(target, {BreakpointControlFrame[0], BreakpointControlFrame[1], BreakpointControlFrame[2],
                            BreakpointControlFrame[3]});
    addScriptFrame(target,
                   {BreakpointArmFrame[0], BreakpointArmFrame[1], BreakpointArmFrame[2], BreakpointArmFrame[3]});
    addWritePc(target, boardAddress(c, ChecksumRoutineEntry));
    runScript(target, loaded, false);
}

// The work area's bytes the first run reaches, the registers, the breakpoint
// and the page register, read before anything is written.
void saveAndLoad(FlashTarget& target)
{
    BoardChecksums& c = target.checksums;
    takeBatch(c);
    c.phase = ChecksumPhase::Saving;
    c.pageSelected = false;
    c.savedBytes = static_cast<uint16_t>(workAreaBytesFor(static_cast<int>(c.batch)));
    clearScript(target);
    addReads(target, 0, c.savedBytes, c.saved.data());
    addScriptFrame(target, {ReadRegisters}, RegisterBlockSize, c.registers.bytes);
    addScriptFrame(target, {ReadByte, high(BreakpointControl), low(BreakpointControl)}, 1, &c.breakpointControl);
    addScriptFrame(target,
                   {ReadBlock, high(BreakpointAddress), low(BreakpointAddress), RegistersFrom0026 - 1},
                   RegistersFrom0026, c.registersFrom0026.data());
    runScript(target, saved, false);
}

void resultsRead(Target& link, uint8_t errorCode)
{
    FlashTarget& target = flashTargetOf(link);
    if (refused(target, errorCode)) return;
    BoardChecksums& c = target.checksums;
    const uint8_t* record = &c.image[ChecksumRoutineRanges];
    for (size_t i = 0; i < c.batch; ++i, record += RangeRecordBytes) {
        uint32_t& result = c.results[c.next + i];
        if (record[0] == ErasedRangePage) {
            Crc32 crc;
            for (int n = 0; n < c.ranges[c.next + i].length; ++n) crc.add(0xFF);
            result = crc.value();
        } else {
            result = static_cast<uint32_t>(record[1]) << 24 | static_cast<uint32_t>(record[2]) << 16 |
                     static_cast<uint32_t>(record[3]) << 8 | record[4];
        }
    }
    c.next += c.batch;
    if (c.next < c.ranges.size()) {
        runBatch(target);
    } else if (c.keepLoaded) {
        report(target, OutcomeKind::Done, 0);
    } else {
        restore(target, OutcomeKind::Done);
    }
}

void readResults(FlashTarget& target)
{
    BoardChecksums& c = target.checksums;
    c.phase = ChecksumPhase::Reading;
    clearScript(target);
    const int first = ChecksumRoutineRanges;
    addReads(target, first, workAreaBytesFor(static_cast<int>(c.batch)), &c.image[first]);
    runScript(target, resultsRead, false);
}

// Halted at its limit: the routine's ending alone puts the page register
// and the registers back, up to the same breakpoint.
void runEnding(FlashTarget& target)
{
    BoardChecksums& c = target.checksums;
    c.halted = true;
    c.phase = ChecksumPhase::Ending;
    clearScript(target);
    addWritePc(target, boardAddress(c, ChecksumRoutineEnding));
    runScript(target, loaded, false);
}

// The run is over and nothing more is due of it.
void runOver(FlashTarget& target)
{
    BoardChecksums& c = target.checksums;
    c.pageSelected = false;
    if (c.phase == ChecksumPhase::Ending) {
        restore(target, OutcomeKind::TimedOut);
    } else {
        readResults(target);
    }
}

void stopped(FlashTarget& target, uint8_t status)
{
    BoardChecksums& c = target.checksums;
    cancelStep(target, checksumTimedOut);
    if (status == StopStatusBreakpoint) {
        // The routine reached its stop just as its limit sent the Halt, whose
        // own tail comes next.
        if (c.haltSent) {
            if (c.phase == ChecksumPhase::Running) c.phase = ChecksumPhase::HaltAnswered;
            c.haltSent = false;
            return;
        }
        runOver(target);
        return;
    }
    c.haltSent = false;
    if (status == StopStatusHalted && c.phase == ChecksumPhase::Running) {
        runEnding(target);
        return;
    }
    if (status == StopStatusHalted) {
        c.registersLost = true;
        restore(target, OutcomeKind::TimedOut);
        return;
    }
    c.stopStatus = status;
    c.registersLost = true;
    restore(target, OutcomeKind::BoardError, 0);
}

int32_t readRunTail(Target& link, uint8_t* buffer, int32_t count)
{
    FlashTarget& target = flashTargetOf(link);
    BoardChecksums& c = target.checksums;
    const TailEvent event = gatherTail(buffer, count, false);
    if (event == TailEvent::StopReport) {
        stopped(target, buffer[1]);
    } else if (event == TailEvent::Done && c.phase == ChecksumPhase::HaltAnswered) {
        c.phase = ChecksumPhase::Running;
        runOver(target);
    } else if (event == TailEvent::Done && c.phase == ChecksumPhase::Ending && !c.haltSent) {
        // The Halt's tail after an ending that stopped as it came.
        runOver(target);
    }
    return tailResult(event, count);
}

void abandonChecksums(Target& link) { cancelStep(link, checksumTimedOut); }

constexpr ReplyHandlerRow checksumStates[] = {{ReplyState::ChecksumRun, readRunTail}};
} // namespace

int checksumRunCapacity(const WorkArea& area)
{
    const int usable = std::min<int>(area.size, LargestWorkAreaUse);
    return std::max(0, (usable - ChecksumRoutineRanges) / RangeRecordBytes);
}

void startBoardChecksums(FlashTarget& target, bool keepLoaded)
{
    BoardChecksums& c = target.checksums;
    c.keepLoaded = keepLoaded;
    c.results.assign(c.ranges.size(), 0);
    c.next = 0;
    c.halted = false;
    c.stopStatus = 0;
    c.registersLost = false;
    c.haltSent = false;
    if (c.ranges.empty() || checksumRunCapacity(c.area) == 0) {
        report(target, c.ranges.empty() ? OutcomeKind::Done : OutcomeKind::BoardError, 0);
        return;
    }
    if (c.loaded) {
        runBatch(target);
    } else {
        saveAndLoad(target);
    }
}

void putBackWorkArea(FlashTarget& target)
{
    if (!target.checksums.loaded) {
        report(target, OutcomeKind::Done, 0);
        return;
    }
    restore(target, OutcomeKind::Done);
}

void registerChecksumStates(FlashTarget& target) { registerReplyStates(target, checksumStates, abandonChecksums); }
