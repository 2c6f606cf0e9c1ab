// harnox-window: the window, on the serial device given by --port (COM1
// without it) or on the simulated board, with the symbols of --symbols and
// the file of --program-file for "Program"; the simulated board starts with
// that file programmed.
// `harnox` hands over to it when no command is given; given one, it runs the
// job as `harnox` does. On Windows this is harnox.exe itself.
#include <cstdio>
#include <string>

#include "app/entry.h"
#include "cli/command_line.h"
#include "cli/exit_status.h"
#include "platform/simulator_process.h"
#include "platform/window_platform.h"

namespace {
int runWindow(int argc, char** argv, const WindowRequest& request)
{
    installWindowPlatform(argc, argv, ExitUsage);
    const char* symbols = request.symbols.empty() ? nullptr : request.symbols.c_str();
    const char* programFile = request.programFile.empty() ? nullptr : request.programFile.c_str();
    if (!request.simulate) {
        return harnoxEntry(request.port.empty() ? nullptr : request.port.c_str(), symbols, programFile,
                           request.watches);
    }

    // As a board programmed before it was switched on, so that Reset and the
    // steps work at once.
    const char* image[] = {"--image", request.boardImage.c_str(), nullptr};
    SimulatorProcess simulator;
    std::string error;
    if (!startSimulator(simulator, request.boardImage.empty() ? nullptr : image, error)) {
        std::fprintf(stderr, "harnox: cannot start the simulated board: %s\n", error.c_str());
        return ExitUsage;
    }
    const int status = harnoxEntry(simulator.devicePath.c_str(), symbols, programFile, request.watches);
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
