#include "sim/host/faults.h"

#include <cstdlib>
#include <cstring>

#include "sim/board/board_memory.h"

namespace {
// Reads a whole number in `base` up to `limit`; false on anything else.
bool parseNumber(const char* text, int base, uint32_t limit, uint32_t& value)
{
    if (base == 16 && (std::strncmp(text, "0x", 2) == 0 || std::strncmp(text, "0X", 2) == 0)) text += 2;
    else if (base == 16 && text[0] == '$') text += 1;
    if (*text == '\0' || *text == '-' || *text == '+') return false;
    char* end = nullptr;
    const unsigned long number = std::strtoul(text, &end, base);
    if (*end != '\0' || number > limit) return false;
    value = static_cast<uint32_t>(number);
    return true;
}

bool parseCommandError(Faults& faults, const char* argument)
{
    char code[16];
    const char* equals = std::strchr(argument, '=');
    const size_t length = equals != nullptr ? static_cast<size_t>(equals - argument) : std::strlen(argument);
    if (length >= sizeof code) return false;
    std::memcpy(code, argument, length);
    code[length] = '\0';
    uint32_t command = 0;
    uint32_t error = InjectedErrorCode;
    if (!parseNumber(code, 16, 0xFF, command)) return false;
    if (equals != nullptr && !parseNumber(equals + 1, 16, 0xFF, error)) return false;
    faults.commandErrors[command] = static_cast<uint8_t>(error);
    return true;
}
} // namespace

void resetFaults(Faults& faults)
{
    faults.weakCell = NoWeakCell;
    faults.silentCell = NoWeakCell;
    std::memset(faults.commandErrors, 0, sizeof faults.commandErrors);
    faults.dropEvery = 0;
    faults.silenceAfter = NoLimit;
    faults.babbleAfter = NoLimit;
}

bool parseFault(Faults& faults, const char* spec)
{
    const char* colon = std::strchr(spec, ':');
    if (colon == nullptr) return false;
    const size_t kindLength = static_cast<size_t>(colon - spec);
    const char* argument = colon + 1;
    auto is = [&](const char* kind) { return std::strlen(kind) == kindLength && std::strncmp(spec, kind, kindLength) == 0; };
    if (is("program")) return parseNumber(argument, 16, 0xFFFF, faults.weakCell);
    if (is("corrupt")) return parseNumber(argument, 16, 0xFFFF, faults.silentCell);
    if (is("error")) return parseCommandError(faults, argument);
    if (is("drop")) return parseNumber(argument, 10, NoLimit - 1, faults.dropEvery) && faults.dropEvery > 0;
    if (is("silence")) return parseNumber(argument, 10, NoLimit - 1, faults.silenceAfter);
    if (is("babble")) return parseNumber(argument, 10, NoLimit - 1, faults.babbleAfter);
    return false;
}
