#pragma once
// The target's flash pages, selected through the page register at 0x0030.

#include <cstdint>

constexpr uint8_t LowFlashPage = 0x3E;       // 0x0000-0x7FFF
constexpr uint8_t WindowFlashPage = 0x3C;    // 0x8000-0xBFFF
constexpr uint8_t HighFlashPage = 0x3F;      // 0xC000-0xFFFF
constexpr uint8_t ParameterBlockPage = 0x3D; // programmed only when a job asks for it
