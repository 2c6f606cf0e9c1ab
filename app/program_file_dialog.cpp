#include "app/program_file_dialog.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "app/window_symbols.h"
#include "flash/flash_commands.h"
#include "flash/flash_target.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace {
constexpr FileType programFileTypes[] = {
    {"S-record and ELF files", "*.s19;*.srec;*.mot;*.elf"},
    {"All files", "*"},
};
} // namespace

void useProgramFile(FlashTarget& target, const char* path)
{
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    target.chosenProgramFile = error ? std::string(path) : full.lexically_normal().string();
    target.programFileName = target.chosenProgramFile.c_str();
}

void programFileFromDialog(FlashTarget& target, WindowSymbols& symbols)
{
    const std::string folder = folderOf(target.programFileName);
    std::string chosen;
    if (!platform().chooseFileToOpen("Program File", folder.c_str(), programFileTypes,
                                     sizeof programFileTypes / sizeof programFileTypes[0], chosen)) {
        return;
    }
    useProgramFile(target, chosen.c_str());
    // A refused file leaves the board its program, and the window its symbols.
    if (!loadProgramFileImage(target)) return;
    takeSymbolsOfProgramFile(target, symbols);
    eraseAndProgramImage(target);
}
