#include "cli/watch_argument.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>

#include "cli/banked_address.h"
#include "cli/hex_argument.h"
#include "symbols/symbol_table.h"

namespace {
// A symbol comes first, then an address or PP:AAAA.
bool resolvePlace(const std::string& text, const SymbolTable* symbols, WatchedValue& value)
{
    if (symbols != nullptr) {
        if (const std::optional<uint16_t> resolved = resolveSymbol(*symbols, text)) {
            value.address = *resolved;
            value.page = 0;
            return true;
        }
    }
    BankedAddress banked;
    if (!parseBankedAddress(text.c_str(), banked)) return false;
    value.address = banked.address;
    value.page = banked.page;
    return true;
}
} // namespace

bool parseWatchArgument(const char* command, const std::string& text, const SymbolTable* symbols,
                        WatchedValue& value)
{
    value.name = text;
    value.size = 2;
    if (resolvePlace(text, symbols, value)) return true;
    // PP:AAAA holds a colon too; the size is what follows the last one.
    const size_t colon = text.rfind(':');
    uint32_t size = 0;
    if (colon != std::string::npos && parseCountArgument(text.c_str() + colon + 1, LargestWatchedValue, size)) {
        value.name = text.substr(0, colon);
        value.size = static_cast<int>(size);
        if (resolvePlace(value.name, symbols, value)) return true;
    }
    std::fprintf(stderr,
                 "harnox%s%s: --watch \"%s\" is not NAME[:SIZE] with NAME %s, PP:AAAA or a hexadecimal address "
                 "and SIZE from 1 to %d\n",
                 command[0] != '\0' ? " " : "", command, text.c_str(),
                 symbols != nullptr ? "a symbol of the program" : "(with --symbols) a symbol", LargestWatchedValue);
    return false;
}

bool takesWatches(const std::string& command)
{
    constexpr std::string_view watching[] = {"", "regs", "step", "next", "until", "halt", "reset"};
    return std::find(std::begin(watching), std::end(watching), command) != std::end(watching);
}

bool parseWatchArguments(const std::string& command, const std::vector<std::string>& texts,
                         const SymbolTable* symbols, std::vector<WatchedValue>& values)
{
    if (texts.empty()) return true;
    if (!takesWatches(command)) {
        std::fprintf(stderr, "harnox %s: --watch is for regs, step, next, until, halt and reset\n", command.c_str());
        return false;
    }
    for (const std::string& text : texts) {
        WatchedValue value;
        if (!parseWatchArgument(command.c_str(), text, symbols, value)) return false;
        values.push_back(value);
    }
    return true;
}

bool parseWindowWatches(const std::vector<std::string>& texts, const std::string& symbolsPath,
                        std::vector<WatchedValue>& values)
{
    if (texts.empty()) return true;
    SymbolTable symbols;
    ElfError error;
    const bool loaded = !symbolsPath.empty() && loadSymbolTable(symbolsPath.c_str(), symbols, error);
    return parseWatchArguments("", texts, loaded ? &symbols : nullptr, values);
}
