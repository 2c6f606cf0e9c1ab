// harnox: the window, on the serial device given by --port (COM1 without it)
// or on the simulated board; `harnox disasm` needs no target.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "app/entry.h"
#include "app/simulator_process.h"
#include "cli/disassemble_file.h"
#include "platform/qt/qt_platform.h"

namespace {
int runWindow(int argc, char** argv, const std::string& port, bool simulate)
{
    installQtPlatform(argc, argv);
    if (!simulate) return harnoxEntry(port.empty() ? nullptr : port.c_str());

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
    CLI::App app{"Harnox: debugger and flash programmer for CPU12 boards with a serial monitor.\n"
                 "Without a command it opens the window."};
    app.allow_extras(); // the toolkit's own options

    std::string port;
    bool simulate = false;
    auto* portOption = app.add_option("--port", port, "Serial device to open instead of COM1 (/dev/ttyS0)");
    app.add_flag("--simulate", simulate, "Start the simulated board harnox-sim and connect to it")
        ->excludes(portOption);

    std::string disasmFile;
    std::string disasmBase = "0";
    CLI::App* disasm = app.add_subcommand("disasm", "Disassemble a raw binary file, no target needed");
    disasm->add_option("FILE", disasmFile, "The file to disassemble")->required();
    disasm->add_option("--base", disasmBase, "Address of the file's first byte, hexadecimal");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int status = app.exit(e);
        return status == 0 ? 0 : 2;
    }

    if (disasm->parsed()) return disassembleFile(disasmFile.c_str(), disasmBase.c_str(), stdout, stderr);
    return runWindow(argc, argv, port, simulate);
}
