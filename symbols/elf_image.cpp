#include "symbols/elf_image.h"

#include <cstring>
#include <utility>

#include "symbols/elf_file.h"

namespace {
// The load address of an allocated section: where the loadable segment that
// holds its bytes puts them, or its own address outside every segment (the
// rule binutils follows).
uint64_t loadAddress(Elf* elf, const GElf_Shdr& section)
{
    size_t count = 0;
    if (elf_getphdrnum(elf, &count) != 0) return section.sh_addr;
    for (size_t i = 0; i < count; ++i) {
        GElf_Phdr segment;
        if (gelf_getphdr(elf, static_cast<int>(i), &segment) == nullptr || segment.p_type != PT_LOAD) continue;
        const bool bytesInside = section.sh_offset >= segment.p_offset &&
                                 section.sh_offset - segment.p_offset + section.sh_size <= segment.p_filesz;
        const bool addressInside = section.sh_addr >= segment.p_vaddr &&
                                   section.sh_addr - segment.p_vaddr + section.sh_size <= segment.p_memsz;
        if (bytesInside && addressInside) return segment.p_paddr + (section.sh_offset - segment.p_offset);
    }
    return section.sh_addr;
}

// The image of an opened file.
bool readImage(const ElfFile& file, std::vector<LoadedSection>& sections, ElfError& error)
{
    for (const ElfFile::Section& section : file.sections()) {
        const GElf_Shdr& header = section.header;
        if ((header.sh_flags & SHF_ALLOC) == 0 || header.sh_type == SHT_NOBITS || header.sh_size == 0) continue;
        const uint64_t address = loadAddress(file.elf(), header);
        if (address > 0xFFFFFFFF || header.sh_size > 0x100000000 - address) {
            sections.clear();
            error.fault = ElfFault::BeyondAddresses;
            error.address = static_cast<uint32_t>(address);
            return false;
        }
        Elf_Data* data = elf_getdata(elf_getscn(file.elf(), section.index), nullptr);
        if (data == nullptr || data->d_buf == nullptr || data->d_size != header.sh_size) {
            sections.clear();
            error.fault = ElfFault::Damaged;
            return false;
        }
        LoadedSection loaded{static_cast<uint32_t>(address), std::vector<uint8_t>(header.sh_size)};
        std::memcpy(loaded.bytes.data(), data->d_buf, header.sh_size);
        sections.push_back(std::move(loaded));
    }
    return true;
}
} // namespace

bool readElfImage(const char* path, std::vector<LoadedSection>& sections, ElfError& error)
{
    sections.clear();
    ElfFile file;
    return file.open(path, error) && readImage(file, sections, error);
}

bool readElfImageFromBytes(std::vector<char> bytes, std::vector<LoadedSection>& sections, ElfError& error)
{
    sections.clear();
    ElfFile file;
    return file.openBytes(std::move(bytes), error) && readImage(file, sections, error);
}
