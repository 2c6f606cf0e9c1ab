#include "symbols/elf_file.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "symbols/whole_file.h"

namespace {
bool readWhole(const char* path, std::vector<char>& bytes, ElfError& error)
{
    int reason = 0;
    switch (readWholeFile(path, MaxElfFileBytes, bytes, reason)) {
    case WholeFileRead::Read:
        return true;
    case WholeFileRead::CannotOpen:
        error = {ElfFault::CannotOpen, reason};
        break;
    case WholeFileRead::CannotRead:
        error = {ElfFault::CannotRead, reason};
        break;
    case WholeFileRead::TooLarge:
        error = {ElfFault::TooLarge};
        break;
    }
    return false;
}
} // namespace

ElfFile::~ElfFile()
{
    if (elf_ != nullptr) elf_end(elf_);
}

bool ElfFile::open(const char* path, ElfError& error)
{
    error = {};
    std::vector<char> bytes;
    return readWhole(path, bytes, error) && openBytes(std::move(bytes), error);
}

bool ElfFile::openBytes(std::vector<char> bytes, ElfError& error)
{
    error = {};
    bytes_ = std::move(bytes);
    if (bytes_.size() < SELFMAG || std::memcmp(bytes_.data(), ELFMAG, SELFMAG) != 0) {
        error.fault = ElfFault::NotElf;
        return false;
    }
    elf_version(EV_CURRENT);
    elf_ = elf_memory(bytes_.data(), bytes_.size());
    GElf_Ehdr header;
    if (elf_ == nullptr || elf_kind(elf_) != ELF_K_ELF || gelf_getehdr(elf_, &header) == nullptr) {
        error.fault = ElfFault::Damaged;
        return false;
    }
    if (header.e_machine != EM_68HC12 || header.e_ident[EI_CLASS] != ELFCLASS32) {
        error.fault = ElfFault::OtherMachine;
        error.machine = header.e_machine;
        return false;
    }
    // libelf reads a memory image cut short before its tables as one
    // without them; the header's own counts tell.
    const auto fits = [this](uint64_t offset, uint64_t count, uint64_t entrySize) {
        return offset <= bytes_.size() && count * entrySize <= bytes_.size() - offset;
    };
    size_t sectionCount = 0;
    size_t names = 0;
    if (!fits(header.e_shoff, header.e_shoff != 0 ? std::max<uint64_t>(header.e_shnum, 1) : 0, header.e_shentsize) ||
        !fits(header.e_phoff, header.e_phnum, header.e_phentsize) || elf_getshdrnum(elf_, &sectionCount) != 0 ||
        (header.e_shnum != 0 && sectionCount != header.e_shnum) || elf_getshdrstrndx(elf_, &names) != 0) {
        error.fault = ElfFault::Damaged;
        return false;
    }
    for (Elf_Scn* scn = elf_nextscn(elf_, nullptr); scn != nullptr; scn = elf_nextscn(elf_, scn)) {
        Section section{elf_ndxscn(scn), {}, nullptr};
        if (gelf_getshdr(scn, &section.header) == nullptr) {
            error.fault = ElfFault::Damaged;
            return false;
        }
        section.name = elf_strptr(elf_, names, section.header.sh_name);
        // A section's name and bytes must lie inside the file.
        const bool inFile = section.header.sh_type == SHT_NOBITS ||
                            (section.header.sh_offset <= bytes_.size() &&
                             section.header.sh_size <= bytes_.size() - section.header.sh_offset);
        if (section.name == nullptr || !inFile) {
            error.fault = ElfFault::Damaged;
            return false;
        }
        sections_.push_back(section);
    }
    return true;
}
