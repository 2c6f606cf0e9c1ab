#pragma once
// The Windows build's programs under Wine, as scripts/test-windows.sh sets
// them up: one persistent wineserver, Wine's COM9 leading to a path that a
// test points at a board, COM1 leading to a path that does not exist, and an
// Xvfb screen whose frame buffer is a file.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/cli/harnox_run.h"

// A file of the Windows build ("harnox.exe").
std::string windowsBuildPath(const std::string& relative);

// harnox.exe ARGUMENTS... under Wine, run to its end; line ends as on Linux.
HarnoxRun runOnWine(const std::vector<std::string>& arguments, const std::string& folder = "");

// Makes Wine's COM9 lead to `device` (a pseudo-terminal).
void pointComNineAt(const std::string& device);
// While it lives, Wine's COM1 leads to a socket: a path with no device
// behind it. (A path that does not exist would not do: Wine then falls back
// to /dev/ttyS0.)
class ComOneWithoutDevice {
public:
    ComOneWithoutDevice();
    ~ComOneWithoutDevice();
    ComOneWithoutDevice(const ComOneWithoutDevice&) = delete;
    ComOneWithoutDevice& operator=(const ComOneWithoutDevice&) = delete;

private:
    int socket_;
};

// While it lives, Wine's screen has `dpi` dots per inch (LogPixels of
// HKCU\Control Panel\Desktop) for the programs started from then on; the
// setting it found is put back after.
class ScreenDpi {
public:
    explicit ScreenDpi(int dpi);
    ~ScreenDpi();
    ScreenDpi(const ScreenDpi&) = delete;
    ScreenDpi& operator=(const ScreenDpi&) = delete;

private:
    std::string found_; // the value as `reg query` shows it, empty when there was none
};

// harnox-sim.exe under Wine, serving its named pipe until the object goes.
class WineSimulator {
public:
    WineSimulator();
    ~WineSimulator();
    WineSimulator(const WineSimulator&) = delete;
    WineSimulator& operator=(const WineSimulator&) = delete;

    // The pipe's name, as it printed it first; empty when it did not start.
    const std::string& pipeName() const { return pipeName_; }

private:
    int pid_ = -1;
    std::string outputPath_;
    std::string pipeName_;
};

// Every "\r\n" as "\n".
std::string withLinuxLineEnds(std::string text);
