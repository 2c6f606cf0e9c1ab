// The board process on Win32: harnox-sim.exe from our own folder (else from
// PATH), in a job object that ends it when we end, its first line read from
// a pipe.
#include "platform/simulator_process.h"

#include <windows.h>

#include "platform/files.h"
#include "platform/win32_error.h"

struct SimulatorChild {
    HANDLE process;
    HANDLE job;
    HANDLE output; // its standard output, held open so that it may go on printing
};

namespace {
constexpr DWORD StartMilliseconds = 5000;
constexpr DWORD LookMilliseconds = 10;

// Beside the running program, where the zip and the installer put it, then
// on PATH; beside it when neither holds it, for the error to name.
std::string simulatorPath()
{
    const std::string beside = programFolder() + "\\harnox-sim.exe";
    if (GetFileAttributesA(beside.c_str()) != INVALID_FILE_ATTRIBUTES) return beside;
    char found[MAX_PATH];
    const DWORD length = SearchPathA(nullptr, "harnox-sim.exe", nullptr, MAX_PATH, found, nullptr);
    return length > 0 && length < MAX_PATH ? std::string(found) : beside;
}

std::string quoted(const std::string& argument) { return "\"" + argument + "\""; }

// The first line the board prints, within a few seconds. An anonymous pipe
// has no overlapped reads: look at it until a byte is there.
bool readFirstLine(HANDLE output, std::string& line)
{
    DWORD waited = 0;
    while (line.size() < 256) {
        DWORD available = 0;
        if (!PeekNamedPipe(output, nullptr, 0, nullptr, &available, nullptr)) return false;
        if (available == 0) {
            if (waited >= StartMilliseconds) return false;
            Sleep(LookMilliseconds);
            waited += LookMilliseconds;
            continue;
        }
        char c;
        DWORD read = 0;
        if (!ReadFile(output, &c, 1, &read, nullptr) || read != 1) return false;
        if (c == '\n') return !line.empty();
        if (c != '\r') line += c;
    }
    return false;
}

// The board ends with us, however we end.
HANDLE makeKillingJob()
{
    const HANDLE job = CreateJobObjectA(nullptr, nullptr);
    if (job == nullptr) return nullptr;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    return job;
}
} // namespace

bool startSimulator(SimulatorProcess& simulator, const char* const* extraArguments, std::string& error)
{
    const std::string path = simulatorPath();
    std::string commandLine = quoted(path);
    for (const char* const* a = extraArguments; a != nullptr && *a != nullptr; ++a) {
        commandLine += " " + quoted(*a);
    }
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) {
        error = win32ErrorText(GetLastError());
        return false;
    }
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    const BOOL created = CreateProcessA(path.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                        CREATE_SUSPENDED | CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process);
    const DWORD createError = GetLastError();
    CloseHandle(writeEnd);
    if (!created) {
        CloseHandle(readEnd);
        error = path + ": " + win32ErrorText(createError);
        return false;
    }
    const HANDLE job = makeKillingJob();
    if (job != nullptr) AssignProcessToJobObject(job, process.hProcess);
    ResumeThread(process.hThread);
    CloseHandle(process.hThread);
    simulator.child = new SimulatorChild{process.hProcess, job, readEnd};

    std::string line;
    if (!readFirstLine(readEnd, line)) {
        error = path + " did not start";
        stopSimulator(simulator);
        return false;
    }
    simulator.devicePath = line;
    return true;
}

void stopSimulator(SimulatorProcess& simulator)
{
    if (simulator.child == nullptr) return;
    TerminateProcess(simulator.child->process, 0);
    WaitForSingleObject(simulator.child->process, INFINITE);
    CloseHandle(simulator.child->process);
    if (simulator.child->job != nullptr) CloseHandle(simulator.child->job);
    CloseHandle(simulator.child->output);
    delete simulator.child;
    simulator.child = nullptr;
}
