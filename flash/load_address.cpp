#include "flash/load_address.h"

namespace {
constexpr uint32_t LinearFirst = uint32_t{WindowFlashPage} * FlashPageBytes;
constexpr uint32_t LinearLast = (uint32_t{HighFlashPage} + 1) * FlashPageBytes - 1;

uint8_t pageOfBanked(uint32_t address) { return static_cast<uint8_t>(address >> 16); }
uint16_t offsetOfBanked(uint32_t address) { return static_cast<uint16_t>(address); }
} // namespace

AddressConvention conventionOf(uint32_t address)
{
    if (address < FlashCellCount) return AddressConvention::SixteenBit;
    if (address >= LinearFirst && address <= LinearLast) return AddressConvention::Linear;
    const uint16_t offset = offsetOfBanked(address);
    if (address >> 24 == 0 && isFlashPage(pageOfBanked(address)) && offset >= PageWindowFirst &&
        offset <= PageWindowLast) {
        return AddressConvention::Banked;
    }
    return AddressConvention::None;
}

int32_t cellOfLoadAddress(uint32_t address)
{
    switch (conventionOf(address)) {
    case AddressConvention::SixteenBit:
        return static_cast<int32_t>(address);
    case AddressConvention::Banked:
        return cellOfPageOffset(pageOfBanked(address), offsetOfBanked(address));
    case AddressConvention::Linear:
        return cellOfPageOffset(static_cast<uint8_t>(address / FlashPageBytes),
                                static_cast<uint16_t>(PageWindowFirst + address % FlashPageBytes));
    case AddressConvention::None:
        break;
    }
    return -1;
}

uint32_t lastAddressOfRun(uint32_t address)
{
    switch (conventionOf(address)) {
    case AddressConvention::SixteenBit:
        return FlashCellCount - 1;
    case AddressConvention::Banked:
        return (address & 0xFF0000) | PageWindowLast;
    case AddressConvention::Linear:
        return LinearLast;
    case AddressConvention::None:
        break;
    }
    return address;
}

namespace {
Placement checkRun(uint32_t address, uint32_t count, PlacementRules& rules)
{
    const AddressConvention convention = conventionOf(address);
    if (convention == AddressConvention::None) return Placement::OutsidePages;
    if (convention != AddressConvention::SixteenBit) {
        if (rules.convention != AddressConvention::SixteenBit && rules.convention != convention) {
            return Placement::MixedConventions;
        }
        rules.convention = convention;
    }
    if (count > 0 && count - 1 > lastAddressOfRun(address) - address) return Placement::RunsPastEnd;
    return Placement::Placed;
}
} // namespace

namespace {
// The cells that no file sets, whatever name it gives them.
struct ReservedCells {
    int32_t first;
    int32_t end;
    Placement fault;
};
constexpr ReservedCells reservedCells[] = {
    {0, RegisterBlockEnd, Placement::RegisterBlock},
    {MonitorCodeFirst, FlashCellCount, Placement::MonitorCode},
};

Placement checkCell(int32_t cell, const PlacementRules& rules)
{
    for (const ReservedCells& reserved : reservedCells) {
        if (cell >= reserved.first && cell < reserved.end) return reserved.fault;
    }
    if (cell >= ParameterBlockCells && !rules.parameterBlock) return Placement::ParameterBlock;
    return Placement::Placed;
}

// The placement of storeCell's results, in the order of CellStore.
constexpr Placement storeFaults[] = {Placement::Placed, Placement::GivenTwice, Placement::TwoValues};
} // namespace

Placement placeBytes(FlashImage& image, uint32_t address, const uint8_t* bytes, uint32_t count,
                     PlacementRules& rules, uint32_t& faultAddress)
{
    faultAddress = address;
    if (const Placement fault = checkRun(address, count, rules); fault != Placement::Placed) return fault;
    const CellName name = conventionOf(address) == AddressConvention::SixteenBit ? CellName::Address : CellName::Page;
    for (uint32_t k = 0; k < count; ++k) {
        const int32_t cell = cellOfLoadAddress(address + k);
        if (const Placement fault = checkCell(cell, rules); fault != Placement::Placed) return fault;
        if (const Placement fault = storeFaults[static_cast<int>(storeCell(image, cell, bytes[k], name))];
            fault != Placement::Placed) {
            faultAddress = address + k;
            return fault;
        }
    }
    return Placement::Placed;
}
