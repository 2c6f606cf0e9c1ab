#include "sim/board/elf_image.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <gelf.h>
#include <unistd.h>

#include "sim/board/image_bytes.h"

namespace {
// EM_68HC12, the machine of the CPU12's ELF files.
constexpr unsigned Cpu12Machine = 53;
constexpr const char* Damaged = "a damaged or cut-short ELF file";

// The segments' bytes, each at its load address; the reason in `problem`
// when one cannot be programmed.
bool programSegments(BoardMemory& memory, Elf* elf, char* problem, size_t problemSize)
{
    size_t size = 0;
    const char* file = elf_rawfile(elf, &size);
    size_t count = 0;
    GElf_Ehdr header;
    if (file == nullptr || elf_getphdrnum(elf, &count) != 0 || gelf_getehdr(elf, &header) == nullptr ||
        count != header.e_phnum || header.e_phoff > size ||
        size_t{header.e_phnum} * header.e_phentsize > size - header.e_phoff) {
        std::snprintf(problem, problemSize, "%s", Damaged);
        return false;
    }
    PageNaming naming = PageNaming::None;
    bool loaded = false;
    for (size_t i = 0; i < count; ++i) {
        GElf_Phdr segment;
        if (gelf_getphdr(elf, static_cast<int>(i), &segment) == nullptr || segment.p_offset > size ||
            segment.p_filesz > size - segment.p_offset) {
            std::snprintf(problem, problemSize, "%s", Damaged);
            return false;
        }
        if (segment.p_type != PT_LOAD || segment.p_filesz == 0) continue;
        if (segment.p_paddr > 0xFFFFFFFFu) {
            std::snprintf(problem, problemSize, "a segment's load address is beyond 32 bits");
            return false;
        }
        const ImageRun run{static_cast<uint32_t>(segment.p_paddr),
                           reinterpret_cast<const uint8_t*>(file + segment.p_offset), segment.p_filesz,
                           segment.p_paddr < 0x10000 ? 4 : 6, "segment"};
        if (!programImageRun(memory, run, naming, problem, problemSize)) return false;
        loaded = true;
    }
    if (!loaded) std::snprintf(problem, problemSize, "holds no data: no loaded segment has contents");
    return loaded;
}
} // namespace

bool programElfImage(BoardMemory& memory, const char* path, char* message, size_t messageSize)
{
    const int descriptor = ::open(path, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        std::snprintf(message, messageSize, "%s: the file cannot be opened: %s.", path, std::strerror(errno));
        return false;
    }
    elf_version(EV_CURRENT);
    Elf* elf = elf_begin(descriptor, ELF_C_READ_MMAP, nullptr);
    char problem[256] = "";
    GElf_Ehdr header;
    bool good = false;
    if (elf == nullptr || elf_kind(elf) != ELF_K_ELF || gelf_getehdr(elf, &header) == nullptr) {
        std::snprintf(problem, sizeof problem, "%s", Damaged);
    } else if (header.e_machine != Cpu12Machine) {
        std::snprintf(problem, sizeof problem, "an ELF file for another machine (e_machine %u), not for the 68HC12",
                      header.e_machine);
    } else {
        const uint8_t page = memory.registers[PageRegisterAddress];
        good = programSegments(memory, elf, problem, sizeof problem);
        writeMemory(memory, PageRegisterAddress, page);
    }
    if (elf != nullptr) elf_end(elf);
    ::close(descriptor);
    if (!good) std::snprintf(message, messageSize, "%s: %s.", path, problem);
    return good;
}
