#include "app/window_symbols.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "flash/flash_target.h"
#include "platform/platform.h"
#include "resources/resource_ids.h"
#include "symbols/elf_error.h"
#include "symbols/source_files.h"
#include "symbols/symbol_table.h"

namespace {
// "demo.elf": the file's name without its folder.
std::string lastName(const char* path) { return std::filesystem::path(path).filename().string(); }
} // namespace

void readWindowSymbols(FlashTarget& target, WindowSymbols& symbols, const char* path)
{
    symbols.table.reset();
    symbols.mismatchTold = false;
    target.symbolsFileName.clear();
    auto table = std::make_unique<SymbolTable>();
    ElfError error;
    if (!loadSymbolTable(path, *table, error)) {
        char message[512];
        describeElfError(path, error, message, sizeof message);
        std::fprintf(stderr, "harnox: %s\n", message);
        showNotice(DialogSymbolsError, message);
        return;
    }
    for (const std::string& text : unreadSourceTexts(*table)) std::fprintf(stderr, "harnox: %s\n", text.c_str());
    symbols.table = std::move(table);
    target.symbolsFileName = lastName(path);
}

void takeSymbolsOfProgramFile(FlashTarget& target, WindowSymbols& symbols)
{
    const char* program = target.programFileName;
    if (looksLikeElfFile(program)) {
        readWindowSymbols(target, symbols, program);
        return;
    }
    if (symbols.table == nullptr || symbols.mismatchTold) return;
    symbols.mismatchTold = true;
    char message[512];
    std::snprintf(message, sizeof message,
                  "%s holds no symbols: the window goes on naming addresses by those of %s, which may no longer "
                  "match the program. Program its ELF file to take its own.",
                  lastName(program).c_str(), target.symbolsFileName.c_str());
    showNotice(DialogSymbolsMayNotMatch, message);
}
