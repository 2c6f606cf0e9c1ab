#include "symbols/source_files.h"

#include <filesystem>
#include <fstream>

namespace {
std::string baseName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
} // namespace

std::vector<std::string> readSourceFile(const std::string& elfFolder, const std::string& path)
{
    const std::string places[] = {elfFolder + "/" + baseName(path), path};
    for (const std::string& place : places) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(place, error)) continue;
        std::ifstream file(place);
        if (!file) continue;
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(std::move(line));
        }
        if (!file.bad()) return lines;
    }
    return {};
}
