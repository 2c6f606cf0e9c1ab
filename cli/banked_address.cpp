#include "cli/banked_address.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "cli/hex_argument.h"

bool parseBankedAddress(const char* text, BankedAddress& result)
{
    uint32_t address = 0;
    const char* colon = std::strchr(text, ':');
    if (colon == nullptr) {
        if (!parseHexArgument(text, 0xFFFF, address)) return false;
        result = {static_cast<uint16_t>(address), 0};
        return true;
    }
    uint32_t page = 0;
    const std::string pageText(text, colon);
    if (!parseHexArgument(pageText.c_str(), LastFlashPage, page) || page < FirstFlashPage ||
        !parseHexArgument(colon + 1, PageWindowEnd, address) || address < PageWindowStart) {
        return false;
    }
    result = {static_cast<uint16_t>(address), static_cast<uint8_t>(page)};
    return true;
}

void formatBankedAddress(const BankedAddress& address, char* text)
{
    if (address.page == 0) {
        std::snprintf(text, 8, "%04X", address.address);
    } else {
        std::snprintf(text, 8, "%02X:%04X", address.page, address.address);
    }
}
