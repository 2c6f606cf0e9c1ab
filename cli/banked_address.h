#pragma once
// An address of target memory on the command line: a plain 16-bit address,
// or PP:AAAA, address AAAA (8000-BFFF) of flash page PP (3C-3F), the page
// reached through the window at 8000-BFFF once the page register holds PP.

#include <cstdint>

struct BankedAddress {
    uint16_t address = 0; // what the CPU sees: AAAA of PP:AAAA, or the plain address
    uint8_t page = 0;     // 3C-3F for PP:AAAA, 0 for a plain address
};

constexpr uint8_t FirstFlashPage = 0x3C;
constexpr uint8_t LastFlashPage = 0x3F;
constexpr uint16_t PageWindowStart = 0x8000;
constexpr uint16_t PageWindowEnd = 0xBFFF;
constexpr uint16_t PageRegisterAddress = 0x0030;

// False when `text` is neither a hexadecimal address up to FFFF nor PP:AAAA
// with PP from 3C to 3F and AAAA from 8000 to BFFF (each with or without "0x").
bool parseBankedAddress(const char* text, BankedAddress& result);

// "3D:8123" for a banked address, "C000" for a plain one; `text` holds 8.
void formatBankedAddress(const BankedAddress& address, char* text);
