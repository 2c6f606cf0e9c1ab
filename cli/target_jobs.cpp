#include "cli/target_jobs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "cli/board_error.h"
#include "cli/exit_status.h"
#include "cli/memory_reads.h"
#include "link/debug_commands.h"
#include "link/frames.h"
#include "link/tail_rule.h"
#include "link/target.h"
#include "symbols/symbol_table.h"
#include "views/code_listing.h"
#include "views/register_view.h"
#include "views/symbolic_names.h"

namespace {

constexpr int TailBytes = 3;
constexpr int RegisterReplyBytes = RegisterBlockSize + TailBytes;
constexpr int PartIdReplyBytes = 2 + TailBytes;
// Reset's acknowledgement and the wake-up's tail, at the least.
constexpr int ResetReplyBytes = 2 * TailBytes;
constexpr int DumpRowBytes = 16;

int statusOf(bool accepted) { return accepted ? ExitSuccess : ExitTargetFailed; }

// The flags without change markers, for registers with none read before them.
void putPlainFlagLetters(const TargetState& ts, char* slot)
{
    const uint8_t ccr = ts.registers.bytes[CcrOffset];
    for (int k = 0; k < 8; ++k) slot[2 * k] = (ccr & (0x80 >> k)) != 0 ? "SXHINZVC"[k] : "sxhinzvc"[k];
}

// PC's place and source line, when the program's symbols know them.
void printPlace(const Job& job)
{
    if (job.options.symbols == nullptr) return;
    const std::string place = placeLine(*job.options.symbols, programCounter(job.target.targetState));
    if (!place.empty()) std::printf("%s\n", place.c_str());
}

} // namespace

void printRegisters(const Job& job, bool compared)
{
    const Target& target = job.target;
    const TargetState& ts = target.targetState;
    struct Line {
        const char* name;
        int index;
    };
    constexpr Line lines[] = {{"SP ", SpOffset}, {"PC ", PcOffset}, {"IY ", IyOffset},
                              {"IX ", IxOffset}, {" D ", DOffset},  {"CCR", CcrOffset}};
    for (const Line& line : lines) {
        char digits[5] = "";
        putRegisterDigits(ts, line.index, digits);
        digits[line.index == CcrOffset ? 2 : 4] = '\0';
        char page[8] = "";
        if (line.index == PcOffset) {
            putPageDigits(ts, &page[1]);
            page[0] = '[';
            page[3] = ']';
            page[4] = '\0';
        }
        char flags[16] = "";
        if (line.index == CcrOffset) {
            std::memset(flags, ' ', 15);
            if (compared) {
                putFlagLetters(ts, flags);
            } else {
                putPlainFlagLetters(ts, flags);
            }
        }
        const bool marked = compared && registerChanged(ts, line.index);
        std::printf("%s = 0x%s%s%s%s%s\n", line.name, page, digits, flags[0] != '\0' ? "   " : "", flags,
                    marked ? " *" : "");
    }
    std::printf("%s\n", target.pcDecoder.instructionText);
    printPlace(job);
}

namespace {

// The registers before a command were read in this job, so what it changed
// can be marked.
bool registersKnown(const Job& job) { return job.target.targetState.registersValid != 0; }

// A command whose reply ends with a stop sequence: Single Step, Halt, Reset.
bool stopAccepted(Job& job, WaitEnd end, const char* what)
{
    if (!replyAccepted(job, end, what)) return false;
    if (stopSeen(job)) return true;
    failOnTarget(job, "%s brought no stop report (status %02X)", what, job.lastBytes[1]);
    return false;
}
// Run and Halt: the registers when the target stopped, else what it does.
int stopOrStateJob(Job& job, void (*command)(Target&), const char* name, const char* withoutStop)
{
    char awaited[32];
    std::snprintf(awaited, sizeof awaited, "the reply to %s", name);
    const bool known = registersKnown(job);
    if (!replyAccepted(job, runCommand(job, command, TailBytes, awaited), name)) return ExitTargetFailed;
    if (stopSeen(job)) {
        printRegisters(job, known);
    } else {
        std::printf("%s\n", withoutStop);
    }
    return ExitSuccess;
}
} // namespace

// The registers, the page register and the instruction at PC, read as a
// stop report has them read.
int registersJob(Job& job)
{
    const bool known = registersKnown(job);
    // Status 00: no stop was reported, the board is read as it stands.
    const auto readAsStopped = [](FlashTarget& target) { startStopSequence(target, 0x00); };
    const bool accepted =
        replyAccepted(job, runCommand(job, readAsStopped, RegisterReplyBytes, "the register block"), "Read Registers");
    if (accepted) printRegisters(job, known);
    return statusOf(accepted);
}

int stepJob(Job& job, uint32_t steps)
{
    for (uint32_t i = 0; i < steps; ++i) {
        const bool known = registersKnown(job);
        if (!stopAccepted(job, runCommand(job, singleStep, TailBytes, "the stop report of the single step"),
                          "the single step")) {
            return ExitTargetFailed;
        }
        if (i > 0) std::printf("\n");
        printRegisters(job, known);
    }
    return ExitSuccess;
}

int runJob(Job& job) { return stopOrStateJob(job, runTarget, "Run", "running"); }

int haltJob(Job& job) { return stopOrStateJob(job, haltTarget, "Halt", "not running"); }

int resetJob(Job& job)
{
    const bool known = registersKnown(job);
    const WaitEnd end = runCommand(job, resetTarget, ResetReplyBytes, "the board's report of the reset");
    // The first tail answers Reset itself; the wake-up's follows.
    if (end == WaitEnd::Complete && isErrorCode(job.firstBytes[0])) {
        failOnTarget(job, "the board answered Reset with %s", boardErrorText(job.firstBytes[0]).c_str());
        return ExitTargetFailed;
    }
    const bool accepted = stopAccepted(job, end, "Reset");
    if (accepted) printRegisters(job, known);
    return statusOf(accepted);
}

int partIdJob(Job& job)
{
    const bool accepted = replyAccepted(
        job, runCommand(job, readPartId, PartIdReplyBytes, "the part identification word at 001A"), "Read Part ID");
    if (accepted) std::printf("%02X%02X\n", job.firstBytes[0], job.firstBytes[1]);
    return statusOf(accepted);
}

int listJob(Job& job)
{
    if (!replyAccepted(job, runCommand(job, readRegisters, RegisterReplyBytes, "the register block"),
                       "Read Registers")) {
        return ExitTargetFailed;
    }
    char what[64];
    const TargetState& ts = job.target.targetState;
    std::snprintf(what, sizeof what, "the code at PC %02X%02X", ts.registers.bytes[PcOffset],
                  ts.registers.bytes[PcOffset + 1]);
    if (!replyAccepted(job, runCommand(job, listCode, DataBlockSize + TailBytes, what), what)) {
        return ExitTargetFailed;
    }
    printPlace(job);
    for (const std::string& line : listingLines(ts, job.options.symbols)) std::printf("%s\n", line.c_str());
    return ExitSuccess;
}

namespace {
int printDump(Job& job, const BankedAddress& at, uint32_t count)
{
    std::vector<uint8_t> bytes(count);
    for (uint32_t done = 0; done < count; done += LargestReadBlock) {
        const int block = static_cast<int>(std::min<uint32_t>(count - done, LargestReadBlock));
        if (!readMemoryBlock(job, static_cast<uint16_t>(at.address + done), block, at.page)) return ExitTargetFailed;
        std::memcpy(&bytes[done], job.target.targetState.dumpBytes, static_cast<size_t>(block));
    }
    for (uint32_t row = 0; row < count; row += DumpRowBytes) {
        const uint32_t n = count - row < DumpRowBytes ? count - row : DumpRowBytes;
        char address[8];
        formatBankedAddress({static_cast<uint16_t>(at.address + row), at.page}, address);
        std::printf("%s ", address);
        for (uint32_t i = 0; i < DumpRowBytes; ++i) {
            if (i < n) {
                std::printf(" %02X", bytes[row + i]);
            } else {
                std::printf("   ");
            }
        }
        std::printf("  ");
        for (uint32_t i = 0; i < n; ++i) {
            const uint8_t byte = bytes[row + i];
            std::putchar(byte >= 0x20 && byte < 0x7F ? byte : '.');
        }
        std::printf("\n");
    }
    return ExitSuccess;
}

// Flash takes a byte only through a block write, which programs it.
void writeOneByteBlock(FlashTarget& target, uint16_t address, uint8_t value)
{
    uint8_t* frame = target.frames.WriteBlockFrame;
    frame[0] = WriteBlock;
    frame[1] = static_cast<uint8_t>(address >> 8);
    frame[2] = static_cast<uint8_t>(address);
    frame[3] = 0;
    frame[4] = value;
    sendFrame(target, frame, 5);
}

// `body` with `page` selected, the page register put back after it.
int onPage(Job& job, uint8_t page, const std::function<int(Job&)>& body)
{
    return withPageRegisterKept(job, [&](Job& paged) {
        return selectPageRegister(paged, page) ? body(paged) : ExitTargetFailed;
    });
}
} // namespace

int dumpJob(Job& job, const BankedAddress& at, uint32_t count)
{
    if (at.page == 0) return printDump(job, at, count);
    return onPage(job, at.page, [&](Job& paged) { return printDump(paged, at, count); });
}

int writeJob(Job& job, const BankedAddress& at, uint8_t value)
{
    char address[8];
    formatBankedAddress(at, address);
    char what[64];
    std::snprintf(what, sizeof what, "the write of %02X at %s", value, address);
    if (at.page == 0) {
        TargetState& ts = job.target.targetState;
        ts.writeAddress[0] = static_cast<uint8_t>(at.address >> 8);
        ts.writeAddress[1] = static_cast<uint8_t>(at.address);
        ts.writeValue[0] = 0;
        ts.writeValue[1] = value;
        return statusOf(replyAccepted(job, runCommand(job, writeMemoryByte, TailBytes, what), what));
    }
    return onPage(job, at.page, [&](Job& paged) {
        const auto write = [&at, value](FlashTarget& target) { writeOneByteBlock(target, at.address, value); };
        return statusOf(replyAccepted(paged, runCommand(paged, write, TailBytes, what), what));
    });
}

int bankJob(Job& job, uint8_t value) { return statusOf(selectPageRegister(job, value)); }

namespace {
// A register written, then the registers read and printed, what the write
// changed marked: they are read before it too.
int writeRegisterJob(Job& job, const char* what, const std::function<void(FlashTarget&)>& command)
{
    if (!replyAccepted(job, runCommand(job, readRegisters, RegisterReplyBytes, "the register block"),
                       "Read Registers") ||
        !replyAccepted(job, runCommand(job, command, TailBytes, what), what)) {
        return ExitTargetFailed;
    }
    return registersJob(job);
}
} // namespace

int setPcJob(Job& job, uint16_t address)
{
    char what[32];
    std::snprintf(what, sizeof what, "the write of PC %04X", address);
    return writeRegisterJob(job, what, [address](FlashTarget& target) { writePc(target, address); });
}

int setCcrJob(Job& job, uint8_t value)
{
    char what[32];
    std::snprintf(what, sizeof what, "the write of CCR %02X", value);
    return writeRegisterJob(job, what, [value](FlashTarget& target) { writeCcr(target, value); });
}
