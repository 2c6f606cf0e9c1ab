#include "cli/memory_reads.h"

#include <cstdio>

#include "cli/banked_address.h"
#include "cli/board_error.h"
#include "cli/exit_status.h"

#include "link/debug_commands.h"
#include "link/target.h"

namespace {
constexpr int TailBytes = 3;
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

bool readMemoryBlock(Job& job, uint16_t address, int count)
{
    char what[64];
    if (count == 1) {
        std::snprintf(what, sizeof what, "the byte at %04X", address);
    } else {
        std::snprintf(what, sizeof what, "the %d bytes at %04X", count, address);
    }
    const auto read = [address, count](FlashTarget& target) { readMemory(target, address, count); };
    return replyAccepted(job, runCommand(job, read, count + TailBytes, what), what);
}

bool selectPageRegister(Job& job, uint8_t page)
{
    job.target.targetState.bankValue[0] = 0;
    job.target.targetState.bankValue[1] = page;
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
    const int status = body(job);
    if (job.waitFailed) return status;
    if (!selectPageRegister(job, found)) return ExitTargetFailed;
    return status;
}
