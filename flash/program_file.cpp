#include "flash/program_file.h"

#include <cstddef>
#include <vector>

#include "flash/load_address.h"
#include "symbols/elf_image.h"

namespace {
ElfFault placementFault(Placement placement, uint32_t address)
{
    switch (placement) {
    case Placement::RunsPastEnd:
        return conventionOf(address) == AddressConvention::SixteenBit ? ElfFault::BeyondAddresses
                                                                       : ElfFault::BeyondPage;
    case Placement::OutsidePages:
        return ElfFault::OutsidePages;
    case Placement::MixedConventions:
        return ElfFault::MixedConventions;
    case Placement::TwoValues:
        return ElfFault::TwoValues;
    case Placement::GivenTwice:
        return ElfFault::GivenTwice;
    case Placement::ParameterBlock:
        return ElfFault::ParameterBlock;
    case Placement::RegisterBlock:
        return ElfFault::RegisterBlock;
    case Placement::MonitorCode:
        return ElfFault::MonitorCode;
    case Placement::Placed:
        break;
    }
    return ElfFault::None;
}

bool loadElfImage(const char* path, FlashImage& image, bool parameterBlock, ElfError& error)
{
    clearFlashCells(image);
    std::vector<LoadedSection> sections;
    if (!readElfImage(path, sections, error)) return false;
    if (sections.empty()) {
        error.fault = ElfFault::NoData;
        return false;
    }
    PlacementRules rules;
    rules.parameterBlock = parameterBlock;
    for (const LoadedSection& section : sections) {
        const Placement placement = placeBytes(image, section.address, section.bytes.data(),
                                               static_cast<uint32_t>(section.bytes.size()), rules, error.address);
        if (placement != Placement::Placed) {
            error.fault = placementFault(placement, section.address);
            clearFlashCells(image);
            return false;
        }
    }
    error.address = 0;
    image.programmingCursor = 0;
    image.programmingPage = 0;
    return true;
}
} // namespace

bool loadProgramFile(const char* path, FlashImage& image, ProgramFileError& error, bool parameterBlock)
{
    error = {};
    error.elfFile = looksLikeElfFile(path);
    if (error.elfFile) return loadElfImage(path, image, parameterBlock, error.elf);
    return loadProgramRecords(path, image, error.records, parameterBlock);
}

void describeProgramFileError(const char* path, const ProgramFileError& error, char* text, int size)
{
    if (error.elfFile) {
        describeElfError(path, error.elf, text, size);
    } else {
        describeSRecordError(path, error.records, text, size);
    }
}
