// The window program beside this one (the build folder, or an installation
// with both in one folder), else in ../libexec/harnox/ from it.
#include "main/window_handover.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "cli/exit_status.h"
#include "platform/files.h"

namespace {
constexpr const char* WindowProgram = "harnox-window";
} // namespace

int handOverToWindow(char** argv)
{
    const std::string folder = programFolder();
    const std::string places[] = {folder + "/" + WindowProgram, folder + "/../libexec/harnox/" + WindowProgram};
    for (const std::string& place : places) {
        if (::access(place.c_str(), X_OK) == 0) {
            ::execv(place.c_str(), argv);
            std::fprintf(stderr, "harnox: cannot start the window %s: %s\n", place.c_str(), std::strerror(errno));
            return ExitUsage;
        }
    }
    std::fprintf(stderr, "harnox: the window program %s is not installed beside %s\n", WindowProgram,
                 folder.c_str());
    return ExitUsage;
}
