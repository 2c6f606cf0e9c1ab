#pragma once
// A CPU12 program built at test time by the real assembler and linker
// (m68hc11-as -m68hc12 --gdwarf2, m68hc11-ld), in a fresh folder of its own
// that goes with the object; and the binutils that read it back as oracles.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// A small program: an entry, a loop calling a routine, an .equ the code
// stores to, and a second source file it includes.
extern const char* const SmallProgramSource;
extern const char* const SmallProgramInclude; // "table.inc"

// .text from 0x4000 in page 0x3E.
extern const char* const Page3eScript;

class Cpu12Program {
public:
    // `files` are name and text; the first is assembled, the others are
    // there for it to include.
    explicit Cpu12Program(const std::vector<std::pair<std::string, std::string>>& files,
                          const std::string& script = Page3eScript);
    // The small program.
    Cpu12Program();
    ~Cpu12Program();
    Cpu12Program(const Cpu12Program&) = delete;
    Cpu12Program& operator=(const Cpu12Program&) = delete;

    bool built() const { return built_; }
    const std::string& log() const { return log_; }
    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path elf() const { return folder_ / "program.elf"; }

private:
    std::filesystem::path folder_;
    bool built_ = false;
    std::string log_;
};

// Runs a shell command; its standard output, and its exit status in `status`.
std::string runTool(const std::string& command, int* status = nullptr);

// "'path'" for a shell command line.
std::string quoted(const std::filesystem::path& path);
