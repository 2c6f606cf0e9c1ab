#include "sim/host/options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sim/chip/board_clock.h"

namespace {
constexpr char helpText[] =
    "Usage: harnox-sim [--image FILE] [--link PATH] [--console PATH] [--paced]\n"
    "                  [--oscillator HZ] [--adapter-latency MS] [--fault SPEC]...\n"
    "\n"
    "A simulated board: a CPU12 with 64 KiB of paged flash, RAM and the serial\n"
    "monitor, served on a pseudo-terminal (a named pipe on Windows). The first\n"
    "line on standard output is the device path of its terminal side (the\n"
    "pipe's name); open it as the serial port. Serves until SIGINT, SIGTERM or\n"
    "SIGHUP; the port may be closed and opened again.\n"
    "\n"
    "  --image FILE  program the program file FILE into the flash at start, as\n"
    "                harnox program does: S-records (S1 records, and S2 or S3\n"
    "                records banked or linear; S0 and S5-S9 are read and\n"
    "                skipped), or an ELF file's loaded segments at their load\n"
    "                addresses; FILE is a regular file\n"
    "  --link PATH   also make PATH a symbolic link to the device, removed at exit;\n"
    "                a link already at PATH is replaced only when it leads to a\n"
    "                pseudo-terminal (an earlier board's)\n"
    "  --console PATH\n"
    "                serve the program's serial port SCI1 on a pseudo-terminal of\n"
    "                its own, with PATH a symbolic link to it, removed at exit and\n"
    "                made as --link's\n"
    "  --paced       take a real board's time: the program runs at the bus clock,\n"
    "                115,200 baud 8N1 each way on the monitor's line (86.8 us a\n"
    "                byte), 0.3 s a page erase, 30 us a programmed 16-bit word\n"
    "  --oscillator HZ\n"
    "                the oscillator's frequency OSCCLK in Hz (1000 to 100000000;\n"
    "                25000000 when not given); the bus clock is OSCCLK/2 until the\n"
    "                program selects the PLL\n"
    "  --adapter-latency MS\n"
    "                deliver the board's bytes as a USB-serial adapter with a\n"
    "                latency timer of MS milliseconds (1 to 255) does: held until\n"
    "                62 have gathered or MS have passed since the first of them\n"
    "  --fault SPEC  inject a fault; may be given more than once:\n"
    "                  program:ADDR     the flash byte at ADDR programs wrong\n"
    "                                   (bit 0 inverted), so its write fails\n"
    "                  corrupt:ADDR     the same, but its write is reported done\n"
    "                  error:CODE[=EE]  answer command CODE with the error tail\n"
    "                                   EE (default E9) instead of carrying it out\n"
    "                  drop:N           lose every N-th received byte\n"
    "                  silence:N        send nothing after the first N bytes\n"
    "                  babble:N         after the first N bytes send only noise,\n"
    "                                   a byte that starts no reply, every ms\n"
    "                ADDR, CODE and EE are hexadecimal (0x or $ may lead), N is\n"
    "                decimal. Example: --fault program:C010 --fault error:B8=E5\n"
    "  -h, --help    show this text\n";

constexpr long LongestAdapterLatency = 255;
constexpr long LowestOscillatorHz = 1000;
constexpr long HighestOscillatorHz = 100000000;

bool takeValue(int argc, char** argv, int& index, const char*& value)
{
    if (index + 1 >= argc) {
        std::fprintf(stderr, "harnox-sim: %s needs a value\n", argv[index]);
        return false;
    }
    value = argv[++index];
    return true;
}

// A decimal number from `low` to `high`.
bool parseWhole(const char* text, long low, long high, long& value)
{
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && value >= low && value <= high;
}

// A latency timer's milliseconds, as the common adapters take them: 1 to 255.
bool parseLatency(const char* text, int& milliseconds)
{
    long value = 0;
    if (!parseWhole(text, 1, LongestAdapterLatency, value)) {
        std::fprintf(stderr, "harnox-sim: --adapter-latency \"%s\" is not a number of milliseconds from 1 to %ld\n",
                     text, LongestAdapterLatency);
        return false;
    }
    milliseconds = static_cast<int>(value);
    return true;
}

bool parseOscillator(const char* text, uint32_t& hz)
{
    long value = 0;
    if (!parseWhole(text, LowestOscillatorHz, HighestOscillatorHz, value)) {
        std::fprintf(stderr, "harnox-sim: --oscillator \"%s\" is not a frequency in Hz from %ld to %ld\n", text,
                     LowestOscillatorHz, HighestOscillatorHz);
        return false;
    }
    hz = static_cast<uint32_t>(value);
    return true;
}
} // namespace

OptionsResult parseOptions(int argc, char** argv, SimOptions& options)
{
    options.imagePath = nullptr;
    options.linkPath = nullptr;
    options.consolePath = nullptr;
    options.oscillatorHz = DefaultOscillatorHz;
    options.paced = false;
    options.adapterMilliseconds = 0;
    resetFaults(options.faults);
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        const char* spec = nullptr;
        if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
            std::fputs(helpText, stdout);
            return OptionsResult::HelpShown;
        }
        if (std::strcmp(argument, "--paced") == 0) {
            options.paced = true;
        } else if (std::strcmp(argument, "--image") == 0) {
            if (!takeValue(argc, argv, i, options.imagePath)) return OptionsResult::Invalid;
        } else if (std::strcmp(argument, "--adapter-latency") == 0) {
            if (!takeValue(argc, argv, i, spec) || !parseLatency(spec, options.adapterMilliseconds)) {
                return OptionsResult::Invalid;
            }
        } else if (std::strcmp(argument, "--link") == 0) {
            if (!takeValue(argc, argv, i, options.linkPath)) return OptionsResult::Invalid;
        } else if (std::strcmp(argument, "--console") == 0) {
            if (!takeValue(argc, argv, i, options.consolePath)) return OptionsResult::Invalid;
        } else if (std::strcmp(argument, "--oscillator") == 0) {
            if (!takeValue(argc, argv, i, spec) || !parseOscillator(spec, options.oscillatorHz)) {
                return OptionsResult::Invalid;
            }
        } else if (std::strcmp(argument, "--fault") == 0) {
            if (!takeValue(argc, argv, i, spec)) return OptionsResult::Invalid;
            if (!parseFault(options.faults, spec)) {
                std::fprintf(stderr, "harnox-sim: cannot read the fault \"%s\" (see --help)\n", spec);
                return OptionsResult::Invalid;
            }
        } else {
            std::fprintf(stderr, "harnox-sim: unknown option \"%s\" (see --help)\n", argument);
            return OptionsResult::Invalid;
        }
    }
    return OptionsResult::Serve;
}
