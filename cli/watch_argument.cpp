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

// The value's bytes end at FFFF at the latest, and a page's at BFFF, the end
// of its window: past it the CPU sees page 3F at C000, not the page named.
bool withinMemory(const char* command, const std::string& text, const WatchedValue& value)
{
    const uint32_t end = value.page == 0 ? 0x10000 : PageWindowEnd + 1u;
    const uint32_t most = end - value.address;
    if (static_cast<uint32_t>(value.size) <= most) return true;
    char place[8];
    formatBankedAddress({value.address, value.page}, place);
    std::fprintf(stderr, "harnox%s%s: --watch \"%s\": %d bytes from %s run past %s; %u at the most\n",
                 command[0] != '\0' ? " " : "", command, text.c_str(), value.size, place,
                 value.page == 0 ? "FFFF" : "BFFF, the end of the page", most);
    return false;
}
} // namespace

bool parseWatchArgument(const char* command, const std::string& text, const SymbolTable* symbols,
                        WatchedValue& value)
{
    value.name = text;
    value.size = 2;
    if (resolvePlace(text, symbols, value)) return withinMemory(command, text, value);
    // PP:AAAA holds a colon too; the size is what follows the last one.
    const size_t colon = text.rfind(':');
    uint32_t size = 0;
    if (colon != std::string::npos && parseCountArgument(text.c_str() + colon + 1, LargestWatchedValue, size)) {
        value.name = text.substr(0, colon);
        value.size = static_cast<int>(size);
        if (resolvePlace(value.name, symbols, value)) return withinMemory(command, text, value);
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
    constexpr std::string_view watching[] = {"", "regs", "step", "next", "until", "halt", "reset", "run", "continue"};
    return std::find(std::begin(watching), std::end(watching), command) != std::end(watching);
}

bool parseWatchArguments(const std::string& command, const std::vector<std::string>& texts,
                         const SymbolTable* symbols, std::vector<WatchedValue>& values)
{
    if (texts.empty()) return true;
    if (!takesWatches(command)) {
        std::fprintf(stderr, "harnox %s: --watch is for regs, step, next, until, halt, reset, run --wait and continue\n", command.c_str());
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
