#include "cli/watch_reads.h"

#include <cstdio>

#include "cli/exit_status.h"
#include "cli/memory_reads.h"

namespace {
bool readValue(Job& job, const WatchedValue& value)
{
    if (value.page == 0) return readMemoryBlock(job, value.address, value.size);
    return withPageRegisterKept(job, [&value](Job& paged) {
               return selectPageRegister(paged, value.page) && readMemoryBlock(paged, value.address, value.size)
                          ? ExitSuccess
                          : ExitTargetFailed;
           }) == ExitSuccess;
}
} // namespace

bool printWatchedValues(Job& job, const WatchedValues& values)
{
    for (const WatchedValue& value : values) {
        if (!readValue(job, value)) return false;
        std::printf("%s\n", watchedValueLine(value, job.target.targetState.dumpBytes).c_str());
    }
    return true;
}

int withWatchedValues(Job& job, const WatchedValues& values, int (*body)(Job& job))
{
    const int status = body(job);
    if (status != ExitSuccess) return status;
    return printWatchedValues(job, values) ? ExitSuccess : ExitTargetFailed;
}
