// harnox: the window, on the serial device given by --port (COM1 without it)
// or on the simulated board; with a command, one job on the command line.
#include <cstdio>
#include <string>

#include "app/entry.h"
#include "platform/simulator_process.h"
#include "cli/command_line.h"
#include "platform/window_platform.h"

namespace {
int runWindow(int argc, char** argv, const WindowRequest& request)
{
    installWindowPlatform(argc, argv);
    if (!request.simulate) return harnoxEntry(request.port.empty() ? nullptr : request.port.c_str());

    SimulatorProcess simulator;
    std::string error;
    if (!startSimulator(simulator, nullptr, error)) {
        std::fprintf(stderr, "harnox: cannot start the simulated board: %s\n", error.c_str());
        return 2;
    }
    const int status = harnoxEntry(simulator.devicePath.c_str());
    stopSimulator(simulator);
    return status;
}
} // namespace

int main(int argc, char** argv)
{
    WindowRequest window;
    const int status = runCommandLine(argc, argv, window);
    if (status != OpenTheWindow) return status;
    return runWindow(argc, argv, window);
}
