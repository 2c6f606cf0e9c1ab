#include "cli/memory_reads.h"

#include <cstdio>
#include <string>

#include "cli/banked_address.h"
#include "cli/board_error.h"
#include "cli/exit_status.h"
#include "decoder/hex_text.h"
#include "link/debug_commands.h"
#include "link/target.h"

namespace {
constexpr int TailBytes = 3;

// What came after the first `count` bytes of the last reply, as far as the
// job kept it: its last seven bytes at the most, "..." before them when more came.
std::string bytesAfterData(const Job& job, int count)
{
    const uint8_t kept[] = {job.precedingBytes[0], job.precedingBytes[1], job.precedingBytes[2],
                            job.precedingBytes[3], job.lastBytes[0],     job.lastBytes[1],
                            job.lastBytes[2]};
    constexpr int Kept = static_cast<int>(sizeof kept);
    const int after = job.replyBytes - count;
    std::string text = after > Kept ? "..." : "";
    for (int i = after > Kept ? 0 : Kept - after; i < Kept; ++i) {
        if (!text.empty()) text += ' ';
        text += hexByteText(kept[i]);
    }
    return text;
}
} // namespace

bool replyAccepted(Job& job, WaitEnd end, const char* what)
{
    if (end == WaitEnd::Failed) return false;
    if (end == WaitEnd::Outcome) {
        failOnTarget(job, "%s was cut short: a flash sequence ended meanwhile", what);
        return false;
    }
    if (replyErrorCode(job) != 0) {
        failOnTarget(job, "the board answered %s with %s", what, boardErrorText(replyErrorCode(job)).c_str());
        return false;
    }
    return true;
}

bool readMemoryBlock(Job& job, uint16_t address, int count, uint8_t page)
{
    char place[8];
    formatBankedAddress({address, page}, place);
    char what[64];
    if (count == 1) {
        std::snprintf(what, sizeof what, "the byte at %s", place);
    } else {
        std::snprintf(what, sizeof what, "the %d bytes at %s", count, place);
    }
    const auto read = [address, count](FlashTarget& target) { readMemory(target, address, count); };
    if (!replyAccepted(job, runCommand(job, read, count + TailBytes, what), what)) return false;
    if (job.replyBytes == count + TailBytes) return true;
    failOnTarget(job, "the reply to %s was %d bytes, not %d and a tail: after the data came %s", what, job.replyBytes,
                 count, bytesAfterData(job, count).c_str());
    return false;
}

bool selectPageRegister(Job& job, uint8_t page)
{
    job.target.targetState.bankValue[0] = 0;
    job.target.targetState.bankValue[1] = page;
    job.pageWritten = page;
    char what[64];
    std::snprintf(what, sizeof what, "the write of page %02X to the page register", page);
    return replyAccepted(job, runCommand(job, selectMemoryBank, TailBytes, what), what);
}

bool readPageRegister(Job& job, uint8_t& page)
{
    if (!readMemoryBlock(job, PageRegisterAddress, 1)) return false;
    page = job.target.targetState.dumpBytes[0];
    return true;
}

int withPageRegisterKept(Job& job, const std::function<int(Job&)>& body)
{
    uint8_t found = 0;
    if (!readPageRegister(job, found)) return ExitTargetFailed;
    job.pageWritten = -1;
    const int status = body(job);
    if (!job.waitFailed) return selectPageRegister(job, found) ? status : ExitTargetFailed;
    // Nothing more goes to the board: the user is told what stays changed.
    if (job.pageWritten >= 0 && job.pageWritten != found) {
        failOnTarget(job, "the page register is left at %02X, not put back to %02X", job.pageWritten, found);
    }
    return status;
}
