#include "tests/support/cpu12_program.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <stdlib.h>
#include <sys/wait.h>

const char* const SmallProgramSource = R"(; The small program: a loop that counts and squares.
        .equ    COUNTER, 0x2000
        .globl  main
        .sect   .text
main:
        lds     #0x3F80
        clr     COUNTER
loop:
        jsr     square
        inc     COUNTER
        bne     loop
	bra	main		; tabs, as some sources have them
square:
        ldaa    COUNTER
        tab
        mul
        rts
        .include "table.inc"
)";

const char* const SmallProgramInclude = R"(; A table in a file of its own.
table:
        ldx     #table
        rts
)";

const char* const Page3eScript = R"(MEMORY { page3e (rx) : ORIGIN = 0x4000, LENGTH = 0x4000 }
SECTIONS { .text : { *(.text) } > page3e }
)";

std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

std::string runTool(const std::string& command, int* status)
{
    std::string out;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        if (status != nullptr) *status = -1;
        return out;
    }
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    const int result = pclose(pipe);
    if (status != nullptr) *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    return out;
}

Cpu12Program::Cpu12Program(const std::vector<std::pair<std::string, std::string>>& files,
                           const std::string& script)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "harnox-program-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    for (const auto& [name, text] : files) std::ofstream(folder_ / name) << text;
    std::ofstream(folder_ / "program.ld") << script;
    const std::string source = quoted(folder_ / files.front().first);
    // Run in the folder, so that the includes are found there.
    const std::string command = "cd " + quoted(folder_) + " && m68hc11-as -m68hc12 --gdwarf2 -o program.o " +
                                source + " 2>&1 && m68hc11-ld -m m68hc12elf -T program.ld -o program.elf " +
                                "program.o 2>&1";
    int status = 0;
    log_ = runTool(command, &status);
    built_ = status == 0;
}

Cpu12Program::Cpu12Program()
    : Cpu12Program(std::vector<std::pair<std::string, std::string>>{{"small.s", SmallProgramSource},
                                                                    {"table.inc", SmallProgramInclude}})
{
}

Cpu12Program::~Cpu12Program() { std::filesystem::remove_all(folder_); }
