#include "flash/program_file.h"

#include <cstddef>
#include <vector>

#include "symbols/elf_image.h"

namespace {
bool loadElfImage(const char* path, FlashImage& image, ElfError& error)
{
    clearFlashCells(image);
    std::vector<LoadedSection> sections;
    if (!readElfImage(path, sections, error)) return false;
    if (sections.empty()) {
        error.fault = ElfFault::NoData;
        return false;
    }
    for (const LoadedSection& section : sections) {
        for (size_t k = 0; k < section.bytes.size(); ++k) {
            storeCell(image, static_cast<int32_t>(section.address + k), section.bytes[k]);
        }
    }
    image.programmingCursor = 0;
    image.programmingPage = 0;
    return true;
}
} // namespace

bool loadProgramFile(const char* path, FlashImage& image, ProgramFileError& error)
{
    error = {};
    error.elfFile = looksLikeElfFile(path);
    if (error.elfFile) return loadElfImage(path, image, error.elf);
    return loadProgramRecords(path, image, error.records);
}

void describeProgramFileError(const char* path, const ProgramFileError& error, char* text, int size)
{
    if (error.elfFile) {
        describeElfError(path, error.elf, text, size);
    } else {
        describeSRecordError(path, error.records, text, size);
    }
}
