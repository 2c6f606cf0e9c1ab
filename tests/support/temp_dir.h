#pragma once
// A fresh directory under the system's temporary directory, removed with its
// contents when the object goes. Made with std::filesystem alone, so that it
// works wherever the suites run.

#include <filesystem>
#include <random>
#include <string>

class TempDir {
public:
    explicit TempDir(const char* prefix = "harnox")
    {
        std::random_device random;
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        do {
            path_ = base / (std::string(prefix) + "-" + std::to_string(random()));
        } while (!std::filesystem::create_directory(path_));
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};
