#include "cli/command_line.h"

#include <CLI/CLI.hpp>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "cli/banked_address.h"
#include "cli/comparator_jobs.h"
#include "cli/disassemble_file.h"
#include "cli/exit_status.h"
#include "cli/flash_jobs.h"
#include "cli/help_formatter.h"
#include "cli/hex_argument.h"
#include "cli/run_wait.h"
#include "cli/stepping_jobs.h"
#include "cli/target_jobs.h"
#include "cli/toolkit_options.h"
#include "cli/watch_argument.h"
#include "cli/work_area_argument.h"
#include "resources/version.h"
#include "symbols/elf_error.h"
#include "symbols/source_files.h"
#include "symbols/symbol_table.h"
#include "link/serial_link.h"

namespace {
// The arguments as given; the numbers are read once the parse succeeded.
struct Arguments {
    JobOptions job;
    std::string file;
    bool noErase = false;
    bool noVerify = false;
    bool parameterBlock = false;
    bool force = false;
    bool allFlash = false;
    std::string address;
    std::string value;
    std::string count;
    std::string base = "0";
    std::string symbols;
    std::string programFile;
    std::vector<std::string> watches;
    bool byLine = false;
    std::vector<std::string> pages;
    std::string format = "srec";
    std::vector<std::string> addresses;
    bool clear = false;
    bool list = false;
    bool reads = false;
    bool writes = false;
    bool accesses = false;
    bool wait = false;
    std::string workArea;
};

bool hexArgument(const char* command, const char* name, const std::string& text, uint32_t maximum,
                 uint32_t& value)
{
    if (parseHexArgument(text.c_str(), maximum, value)) return true;
    std::fprintf(stderr, "harnox %s: %s \"%s\" is not a hexadecimal number from 0 to %X\n", command, name,
                 text.c_str(), maximum);
    return false;
}

// With the program's symbols, a symbol or NAME+OFFSET comes first.
bool addressArgument(const char* command, const char* name, const std::string& text, const SymbolTable* symbols,
                     uint32_t& address)
{
    if (symbols == nullptr) {
        if (parseHexArgument(text.c_str(), 0xFFFF, address)) return true;
        // A name is looked up only in a program's symbols.
        const bool looksLikeName = !text.empty() && (std::isalpha(static_cast<unsigned char>(text[0])) != 0 ||
                                                     text[0] == '_' || text[0] == '.');
        std::fprintf(stderr, "harnox %s: %s \"%s\" is not a hexadecimal number from 0 to FFFF%s\n", command, name,
                     text.c_str(), looksLikeName ? "; pass --symbols FILE to give a symbol of the program" : "");
        return false;
    }
    if (const std::optional<uint16_t> resolved = resolveSymbol(*symbols, text)) {
        address = *resolved;
        return true;
    }
    if (parseHexArgument(text.c_str(), 0xFFFF, address)) return true;
    std::fprintf(stderr, "harnox %s: %s \"%s\" is neither a symbol of the program nor a hexadecimal number from 0 to FFFF\n",
                 command, name, text.c_str());
    return false;
}

// Where memory is read or written, PP:AAAA names a byte of a flash page too.
bool memoryAddressArgument(const char* command, const std::string& text, const SymbolTable* symbols,
                           BankedAddress& address)
{
    if (text.find(':') == std::string::npos) {
        uint32_t plain = 0;
        if (!addressArgument(command, "ADDRESS", text, symbols, plain)) return false;
        address = {static_cast<uint16_t>(plain), 0};
        return true;
    }
    if (parseBankedAddress(text.c_str(), address)) return true;
    std::fprintf(stderr, "harnox %s: ADDRESS \"%s\" is no PP:AAAA, page 3C to 3F and address 8000 to BFFF\n", command,
                 text.c_str());
    return false;
}

bool countArgument(const char* command, const char* name, const std::string& text, uint32_t maximum,
                   uint32_t& value)
{
    if (parseCountArgument(text.c_str(), maximum, value)) return true;
    std::fprintf(stderr, "harnox %s: %s \"%s\" is not a number from 1 to %u\n", command, name, text.c_str(),
                 maximum);
    return false;
}

// A time-out the waits and a run's limit can keep.
const std::string LongestTimeoutText = std::to_string(static_cast<long>(LongestTimeoutSeconds));
const CLI::Validator timeoutSeconds(
    [](std::string& text) {
        char* end = nullptr;
        const double seconds = std::strtod(text.c_str(), &end);
        if (end != text.c_str() && *end == '\0' && seconds > 0 && seconds <= LongestTimeoutSeconds) {
            return std::string();
        }
        return "\"" + text + "\" is not a number of seconds greater than 0 and at most " + LongestTimeoutText;
    },
    "SECONDS");

// Each command's --help ends with the options every command takes, which
// belong to harnox itself; a command that needs no target takes --symbols
// alone, and those that show watched values take --watch too.
void listCommonOptions(CLI::App& app, const CLI::App* withoutTarget)
{
    const char* const common[] = {"--port", "--simulate", "--timeout", "--quiet", "--symbols"};
    const HelpFormatter formatter;
    for (CLI::App* command : app.get_subcommands([](CLI::App*) { return true; })) {
        std::vector<const CLI::Option*> options;
        for (const char* name : common) {
            if (command != withoutTarget || std::string(name) == "--symbols") options.push_back(app.get_option(name));
        }
        const char* heading = command == withoutTarget ? "Options it also takes" : "Options every command takes";
        // The group begins with a blank line, which the footer has already.
        std::string footer = formatter.make_group(heading, false, options).substr(1);
        if (takesWatches(command->get_name())) {
            footer += formatter.make_group("Options it also takes", false, {app.get_option("--watch")});
        }
        command->footer(footer);
    }
}

// The jobs that take no arguments.
struct PlainCommand {
    const char* name;
    const char* help;
    int (*job)(Job& job);
};
constexpr PlainCommand plainCommands[] = {
    {"regs", "Read and print the registers", registersJob},
    {"run", "Run the program from PC", runJob},
    {"halt", "Halt the running program and print the registers where it stopped", haltJob},
    {"reset", "Reset the board, wake the monitor and print the registers after the reset", resetJob},
    {"part-id", "Print the part identification word at 001A", partIdJob},
    {"list", "Read the registers and list the code at PC, as the window lists it", listJob},
};

int runJobCommand(const CLI::App& command, const Arguments& a)
{
    const std::string name = command.get_name();
    const JobOptions& options = a.job;
    WatchedValues watches;
    if (!parseWatchArguments(name, a.watches, options.symbols, watches)) return ExitUsage;
    if (name == "continue" || (name == "run" && a.wait)) {
        return withTarget(options, [&](Job& job) { return runWaitJob(job, watches); });
    }
    if (name == "run" && !a.watches.empty()) {
        std::fprintf(stderr, "harnox run: --watch needs --wait\n");
        return ExitUsage;
    }
    for (const PlainCommand& plain : plainCommands) {
        if (name == plain.name) {
            return withTarget(options, [&](Job& job) { return withWatchedValues(job, watches, plain.job); });
        }
    }
    uint32_t address = 0;
    uint32_t value = 0;
    if (name == "program") return programJob(options, a.file, {!a.noErase, !a.noVerify, a.parameterBlock, a.force});
    if (name == "verify") return verifyJob(options, a.file);
    if (name == "read") {
        std::vector<uint8_t> pages;
        for (const std::string& text : a.pages) {
            if (!hexArgument("read", "PP", text, LastFlashPage, value)) return ExitUsage;
            if (value < FirstFlashPage) {
                std::fprintf(stderr, "harnox read: PP \"%s\" is no flash page; the pages are 3C to 3F\n",
                             text.c_str());
                return ExitUsage;
            }
            pages.push_back(static_cast<uint8_t>(value));
        }
        const PageFileFormat format = a.format == "binary" ? PageFileFormat::Binary : PageFileFormat::SRecords;
        return readJob(options, a.file, pages, format);
    }
    if (name == "erase") {
        const EraseKind kind = a.allFlash         ? EraseKind::AllFlash
                               : a.parameterBlock ? EraseKind::ParameterBlock
                                                  : EraseKind::ProgramPages;
        return eraseJob(options, kind);
    }
    if (name == "upload") return uploadJob(options, a.file);
    if (name == "step") {
        if (!countArgument("step", "N", a.count, 0xFFFF, value)) return ExitUsage;
        const StepUnit unit = a.byLine ? StepUnit::Line : StepUnit::Instruction;
        return withTarget(options, [&](Job& job) { return stepWatchingJob(job, value, unit, watches); });
    }
    if (name == "next") {
        if (!countArgument("next", "N", a.count, 0xFFFF, value)) return ExitUsage;
        const StepUnit unit = a.byLine ? StepUnit::Line : StepUnit::Instruction;
        return withTarget(options, [&](Job& job) { return nextJob(job, value, unit, watches); });
    }
    const SymbolTable* symbols = options.symbols;
    if (name == "until") {
        if (!addressArgument("until", "ADDRESS", a.address, symbols, address)) return ExitUsage;
        return withTarget(options, [&](Job& job) { return untilJob(job, static_cast<uint16_t>(address), watches); });
    }
    const ComparatorChange change = a.clear  ? ComparatorChange::Clear
                                    : a.list ? ComparatorChange::List
                                             : ComparatorChange::Arm;
    if (name == "breakpoint") {
        std::vector<BankedAddress> addresses;
        for (const std::string& text : a.addresses) {
            if (!memoryAddressArgument("breakpoint", text, symbols, addresses.emplace_back())) return ExitUsage;
        }
        if (change == ComparatorChange::Arm && (addresses.empty() || addresses.size() > ComparatorCount)) {
            std::fprintf(stderr, "harnox breakpoint: give one to three addresses, --clear or --list\n");
            return ExitUsage;
        }
        return withTarget(options, [&](Job& job) { return breakpointJob(job, change, addresses); });
    }
    if (name == "watchpoint") {
        WatchedValue value;
        if (change == ComparatorChange::Arm && !parseWatchArgument("watchpoint", a.address, symbols, value))
            return ExitUsage;
        if (value.size > 2) {
            std::fprintf(stderr, "harnox watchpoint: SIZE %d is more than a watchpoint watches; 1 or 2\n", value.size);
            return ExitUsage;
        }
        const WatchedAccess access = a.reads ? WatchedAccess::Read : a.accesses ? WatchedAccess::Either
                                                                               : WatchedAccess::Write;
        const BankedAddress at{value.address, value.page};
        return withTarget(options, [&](Job& job) { return watchpointJob(job, change, at, value.size, access); });
    }
    BankedAddress at;
    if (name == "dump") {
        uint32_t count = 0;
        if (!memoryAddressArgument("dump", a.address, symbols, at)) return ExitUsage;
        // A page is dumped to the end of its window at the most.
        const uint32_t most = at.page == 0 ? 0x10000 : PageWindowEnd + 1u - at.address;
        if (!countArgument("dump", "COUNT", a.count, most, count)) return ExitUsage;
        if (at.page == 0 && at.address + count > 0x10000) {
            std::fprintf(stderr, "harnox dump: %u bytes from %04X run past FFFF; %u at the most\n", count, at.address,
                         0x10000u - at.address);
            return ExitUsage;
        }
        return withTarget(options, [at, count](Job& job) { return dumpJob(job, at, count); });
    }
    if (name == "write") {
        if (!memoryAddressArgument("write", a.address, symbols, at) ||
            !hexArgument("write", "VALUE", a.value, 0xFF, value)) {
            return ExitUsage;
        }
        return withTarget(options, [at, value](Job& job) { return writeJob(job, at, static_cast<uint8_t>(value)); });
    }
    if (name == "bank") {
        if (!hexArgument("bank", "VALUE", a.value, 0xFF, value)) return ExitUsage;
        return withTarget(options, [value](Job& job) { return bankJob(job, static_cast<uint8_t>(value)); });
    }
    if (name == "set-pc") {
        if (!addressArgument("set-pc", "ADDRESS", a.address, symbols, address)) return ExitUsage;
        return withTarget(options, [address](Job& job) { return setPcJob(job, static_cast<uint16_t>(address)); });
    }
    if (name == "set-ccr") {
        if (!hexArgument("set-ccr", "VALUE", a.value, 0xFF, value)) return ExitUsage;
        return withTarget(options, [value](Job& job) { return setCcrJob(job, static_cast<uint8_t>(value)); });
    }
    // disasm
    return disassembleFile(a.file.c_str(), a.base.c_str(), stdout, stderr, symbols);
}
} // namespace

int runCommandLine(int argc, char** argv, WindowRequest& window)
{
    CLI::App app{"Harnox: debugger and flash programmer for CPU12 boards with a serial monitor.\n"
                 "Without a command it opens the window; with one it runs that job and exits:\n"
                 "0 on success, 1 when the target or the transfer failed, 2 for a usage error\n"
                 "or a file or port that cannot be used, 128 plus the signal when one ended the\n"
                 "job (130 for Ctrl-C, 143 for SIGTERM). Addresses and values are hexadecimal,\n"
                 "with or without \"0x\"."};
    app.formatter(std::make_shared<HelpFormatter>());
    app.allow_extras(); // the window toolkit's own options
    // Options start with "-" everywhere: "/x" is a path, also on Windows.
    app.allow_windows_style_options(false);
    app.fallthrough();  // the options below may follow the command too
    app.require_subcommand(0, 1);
    app.set_version_flag("--version", "harnox " HARNOX_VERSION, "Print the program's name and version and exit");
    app.failure_message([](const CLI::App* failed, const CLI::Error& error) {
        return "harnox: " + CLI::FailureMessage::simple(failed, error);
    });

    Arguments a;
    const std::string portHelp = std::string("Serial device to open instead of COM1 (") + serialDevicePath('1') + ")";
    auto* port = app.add_option("--port", a.job.port, portHelp);
    app.add_flag("--simulate", a.job.simulate, "Start the simulated board harnox-sim and connect to it")
        ->excludes(port);
    app.add_option("--timeout", a.job.timeoutSeconds,
                   "Seconds the target may stay silent while a reply is due (default 5, at most " +
                       LongestTimeoutText + ")")
        ->check(timeoutSeconds);
    app.add_flag("--quiet", a.job.quiet, "No progress on standard error");
    app.add_option("--symbols", a.symbols,
                   "The program's ELF file: its labels and source lines where addresses are shown, "
                   "and symbols (NAME or NAME+OFFSET) as addresses");
    app.add_option("--program-file", a.programFile,
                   "The window's file for Program and Delete Program and program new, an S-record or ELF file "
                   "(default ETHERNET.s19); harnox program takes its FILE instead");
    app.add_option("--watch", a.watches,
                   "NAME[:SIZE]: a symbol, NAME+OFFSET, an address or PP:AAAA whose SIZE bytes (1 to 256, "
                   "default 2) regs, step, next, until, halt, reset and the window show after every stop; "
                   "may be given more than once")
        ->expected(1)
        ->take_all();

    CLI::App* program = app.add_subcommand("program", "Program an S-record or ELF file into the flash: erase the "
                                                      "program pages, program, then read every byte back");
    program->add_option("FILE", a.file, "The S-record file or the program's ELF file (default ETHERNET.s19)");
    auto* noErase = program->add_flag("--no-erase", a.noErase, "Do not erase the program pages first");
    program->add_flag("--force", a.force,
                      "With --work-area: erase and program every program page, also those that hold the file's "
                      "bytes already")
        ->excludes(noErase);
    program->add_flag("--no-verify", a.noVerify, "Do not read the programmed bytes back");
    program->add_flag("--parameter-block", a.parameterBlock,
                      "Erase and program the parameter block, page 3D, too; without it a file that sets any "
                      "byte of page 3D is refused");

    CLI::App* verify = app.add_subcommand(
        "verify", "Read back every byte an S-record or ELF file sets, in every page, and name the first that "
                  "differs; nothing is erased or programmed");
    verify->add_option("FILE", a.file, "The S-record file or the program's ELF file")->required();
    for (CLI::App* command : {program, verify}) {
        command->add_option("--work-area", a.workArea,
                            "ADDR[:SIZE]: RAM that neither the program nor the monitor uses, where the pages' "
                            "checksums are computed on the board (SIZE default 512); only what differs is read "
                            "back");
    }

    CLI::App* read = app.add_subcommand(
        "read", "Read the flash pages (F800-FFFF left out) into a file, replacing it when the whole read succeeded");
    read->add_option("FILE", a.file, "The file to write")->required();
    read->add_option("--page", a.pages,
                     "A page to read, 3C to 3F; may be given more than once, or as a list: 3C,3E (default all four)")
        ->allow_extra_args(false)
        ->delimiter(',');
    read->add_option("--format", a.format, "srec: banked S2 records, erased runs left out (default); binary: 16 KiB "
                                           "a page in page order")
        ->check(CLI::IsMember({"srec", "binary"}));

    CLI::App* erase = app.add_subcommand("erase", "Erase the program pages 3C, 3E and 3F");
    auto* parameterBlock =
        erase->add_flag("--parameter-block", a.parameterBlock, "Erase the parameter block, page 3D, instead");
    erase->add_flag("--all", a.allFlash, "Erase all flash but the monitor")->excludes(parameterBlock);

    CLI::App* upload =
        app.add_subcommand("upload", "Copy the monitor's memory F800-FFFF into a file, replacing it when complete");
    upload->add_option("FILE", a.file, "The file to write (default Monitor.bin)");

    CLI::App* dump = app.add_subcommand("dump", "Print target memory in rows of 16 bytes");
    dump->add_option("ADDRESS", a.address, "First address, PP:AAAA in flash page PP, or with --symbols a symbol")->required();
    dump->add_option("COUNT", a.count, "Number of bytes, decimal or 0x-led hexadecimal (default 100)");

    CLI::App* write = app.add_subcommand("write", "Write one byte into target memory");
    write->add_option("ADDRESS", a.address, "The address, PP:AAAA in flash page PP, or with --symbols a symbol")->required();
    write->add_option("VALUE", a.value, "The byte")->required();

    CLI::App* bank = app.add_subcommand("bank", "Write the page register at 0030 (the memory bank)");
    bank->add_option("VALUE", a.value, "The page")->required();

    CLI::App* step = app.add_subcommand("step", "Single-step N instructions and print the registers after each");
    step->add_option("N", a.count, "Number of steps, decimal (default 1)");
    step->add_flag("--line", a.byLine, "Step source lines (needs --symbols): single steps until PC starts another line");

    CLI::App* next = app.add_subcommand(
        "next", "As step, but a JSR, BSR or CALL runs until it returns, through the breakpoint (the user's is "
                "armed again afterwards)");
    next->add_option("N", a.count, "Number of steps, decimal (default 1)");
    next->add_flag("--line", a.byLine, "Step source lines (needs --symbols), stepping over calls");

    CLI::App* until = app.add_subcommand(
        "until", "Run until PC reaches an address, through the breakpoint (the user's is armed again afterwards)");
    until->add_option("ADDRESS", a.address, "The address, or with --symbols a symbol or NAME+OFFSET")->required();

    CLI::App* breakpoint = app.add_subcommand(
        "breakpoint", "Arm up to three code breakpoints (comparator C, then A and B), the watchpoint kept");
    breakpoint->add_option("ADDRESS", a.addresses,
                           "An address, PP:AAAA in flash page PP, or with --symbols a symbol or NAME+OFFSET");
    auto* clearBreakpoints =
        breakpoint->add_flag("--clear", a.clear, "Disarm the breakpoints at the addresses given, or every one");
    breakpoint->add_flag("--list", a.list, "Print what each comparator is armed with")->excludes(clearBreakpoints);

    CLI::App* watchpoint = app.add_subcommand(
        "watchpoint", "Stop the program after an instruction writes or reads a value (comparators A and B)");
    watchpoint->add_option("NAME[:SIZE]", a.address,
                           "A symbol, NAME+OFFSET, an address or PP:AAAA, and 1 or 2 bytes (default 2)");
    auto* watchWrites = watchpoint->add_flag("--write", a.writes, "Stop after a write (the default)");
    auto* watchReads = watchpoint->add_flag("--read", a.reads, "Stop after a read")->excludes(watchWrites);
    watchpoint->add_flag("--access", a.accesses, "Stop after a read or a write")->excludes(watchWrites, watchReads);
    watchpoint->add_flag("--clear", a.clear, "Disarm the watchpoint");

    CLI::App* setPc =
        app.add_subcommand("set-pc", "Write PC (the window's SET PC) and print the registers after it");
    setPc->add_option("ADDRESS", a.address, "The address, or with --symbols a symbol (default 4093)");

    CLI::App* setCcr =
        app.add_subcommand("set-ccr", "Write CCR (the window's Clear CCR) and print the registers after it");
    setCcr->add_option("VALUE", a.value, "The value (default 00)");

    for (const PlainCommand& plain : plainCommands) app.add_subcommand(plain.name, plain.help);
    app.get_subcommand("run")->add_flag(
        "--wait", a.wait, "Wait for the stop and say where and why (a breakpoint, the watchpoint, the watchdog); "
                          "--timeout is the run's limit, after which the board is halted");
    app.add_subcommand("continue", "As run --wait");

    CLI::App* disasm =
        app.add_subcommand("disasm", "Disassemble a raw binary, S-record or ELF file, no target needed");
    disasm->add_option("FILE", a.file, "The file to disassemble")->required();
    disasm->add_option("--base", a.base, "Address of a raw file's first byte, hexadecimal, or PP:AAAA in flash page PP");

    listCommonOptions(app, disasm);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int status = app.exit(e);
        return status == 0 ? ExitSuccess : ExitUsage;
    }

    const std::vector<CLI::App*> commands = app.get_subcommands();
    if (!commands.empty() && !a.programFile.empty()) {
        std::fprintf(stderr, "harnox: --program-file is the window's; harnox program takes its FILE\n");
        return ExitUsage;
    }
    if (commands.empty()) {
        // The window passes the toolkit's own options on; anything else is a
        // mistyped command or an unknown option.
        bool missingValue = false;
        const std::vector<std::string> remaining = app.remaining();
        const std::string* foreign = firstForeignArgument(remaining, missingValue);
        if (foreign != nullptr && missingValue) {
            std::fprintf(stderr, "harnox: the option %s needs a value\n", foreign->c_str());
            return ExitUsage;
        }
        if (foreign != nullptr) {
            const char* what = !foreign->empty() && (*foreign)[0] == '-' ? "option" : "command";
            std::fprintf(stderr, "harnox: unknown %s \"%s\"; harnox --help lists the %ss\n", what, foreign->c_str(),
                         what);
            return ExitUsage;
        }
        window.port = a.job.port;
        window.simulate = a.job.simulate;
        window.symbols = a.symbols;
        window.programFile = a.programFile;
        if (a.job.simulate && !a.programFile.empty() && !looksLikeElfFile(a.programFile.c_str())) {
            window.boardImage = a.programFile;
        }
        if (!parseWindowWatches(a.watches, a.symbols, window.watches)) return ExitUsage;
        return OpenTheWindow;
    }
    if (!app.remaining().empty()) {
        const std::string extra = app.remaining()[0];
        // The command's own options are read after it only.
        const CLI::Option* own = extra[0] == '-' ? commands[0]->get_option_no_throw(extra.substr(0, extra.find('=')))
                                                 : nullptr;
        if (own != nullptr) {
            std::fprintf(stderr, "harnox: put %s after the command: harnox %s ... %s\n", extra.c_str(),
                         commands[0]->get_name().c_str(), extra.c_str());
            return ExitUsage;
        }
        std::fprintf(stderr, "harnox %s: %s \"%s\"\n", commands[0]->get_name().c_str(),
                     extra[0] == '-' ? "unknown option" : "unexpected argument", extra.c_str());
        return ExitUsage;
    }
    if (a.file.empty()) a.file = commands[0] == upload ? "Monitor.bin" : "ETHERNET.s19";
    if (a.count.empty()) a.count = commands[0] == step || commands[0] == next ? "1" : "100";
    if (a.byLine && a.symbols.empty()) {
        std::fprintf(stderr, "harnox %s: --line needs the program's line table: give --symbols FILE\n",
                     commands[0]->get_name().c_str());
        return ExitUsage;
    }
    if (!a.workArea.empty() && !parseWorkAreaArgument(commands[0]->get_name().c_str(), a.workArea, a.job.workArea)) {
        return ExitUsage;
    }
    if (a.workArea.empty() && a.job.simulate) {
        a.job.workArea = SimulatedBoardWorkArea;
        a.job.workAreaByDefault = true;
    }
    if (commands[0] == setPc && a.address.empty()) a.address = "4093";
    if (commands[0] == setCcr && a.value.empty()) a.value = "00";
    SymbolTable symbols;
    if (!a.symbols.empty()) {
        ElfError error;
        if (!loadSymbolTable(a.symbols.c_str(), symbols, error)) {
            char message[512];
            describeElfError(a.symbols.c_str(), error, message, sizeof message);
            std::fprintf(stderr, "harnox: %s\n", message);
            return ExitUsage;
        }
        for (const std::string& text : unreadSourceTexts(symbols)) std::fprintf(stderr, "harnox: %s\n", text.c_str());
        a.job.symbols = &symbols;
    } else if (commands[0] == disasm && looksLikeElfFile(a.file.c_str())) {
        // An ELF file names its own addresses; a stripped one is listed without names.
        ElfError error;
        if (loadSymbolTable(a.file.c_str(), symbols, error)) {
            for (const std::string& text : unreadSourceTexts(symbols)) std::fprintf(stderr, "harnox: %s\n", text.c_str());
            a.job.symbols = &symbols;
        }
    }
    if (commands[0] == disasm) {
        for (const char* name : {"--port", "--simulate", "--timeout", "--quiet"}) {
            if (app.get_option(name)->count() == 0) continue;
            std::fprintf(stderr, "harnox disasm: %s is for the commands that talk to a board; disasm reads only its "
                                 "file\n",
                         name);
            return ExitUsage;
        }
    }
    return runJobCommand(*commands[0], a);
}
