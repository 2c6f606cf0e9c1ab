#include "fuzz/scratch_folder.h"

#include <cstdlib>
#include <filesystem>

namespace {
struct Folder {
    std::string path;
    Folder()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/harnox-fuzz-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path = pattern;
    }
    ~Folder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};
} // namespace

const std::string& scratchFolder()
{
    static const Folder folder;
    return folder.path;
}
