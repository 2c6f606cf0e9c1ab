#pragma once
// Where a file's address puts a byte: the addresses of more than 16 bits
// that the HCS12 toolchains write, told by their value.
//   16-bit: below 10000, the CPU's own address (8000-BFFF is page 3C);
//   banked: the page in bits 16-23 and the offset 8000-BFFF in bits 0-15,
//           3C8000-3FBFFF;
//   linear: page x 4000 + offset - 8000, 0F0000-0FFFFF.

#include <cstdint>

#include "flash/flash_image.h"

enum class AddressConvention : uint8_t { SixteenBit, Banked, Linear, None };

AddressConvention conventionOf(uint32_t address);

// The image's cell of a byte at `address`; -1 for an address in no page.
int32_t cellOfLoadAddress(uint32_t address);

// The last address of the run that `address` starts and a record or section
// may fill without a gap: FFFF, the page's PPBFFF, or 0FFFFF.
uint32_t lastAddressOfRun(uint32_t address);

enum class Placement : uint8_t {
    Placed,
    RunsPastEnd,      // the bytes go on past FFFF, or past the end of their page
    OutsidePages,     // the first address is in no flash page
    MixedConventions, // banked after linear addresses, or linear after banked
    TwoValues,        // a byte given another value before under its other name
    GivenTwice,       // a byte given another value before under the same name
    ParameterBlock,   // a byte of page 3D, not asked for
    RegisterBlock,    // a byte of the register block, 0000-03FF
    MonitorCode,      // a byte of the monitor's own code, F800-FFFF, by any name
};

// What the runs placed so far have settled: the convention of the file's
// addresses above FFFF (SixteenBit while none came), and whether page 3D may
// be set.
struct PlacementRules {
    AddressConvention convention = AddressConvention::SixteenBit;
    bool parameterBlock = false;
};

// Stores the `count` bytes of a record or section from `address` into the
// image. At a fault `faultAddress` names the run's address, or for
// TwoValues and GivenTwice the byte's.
Placement placeBytes(FlashImage& image, uint32_t address, const uint8_t* bytes, uint32_t count,
                     PlacementRules& rules, uint32_t& faultAddress);
