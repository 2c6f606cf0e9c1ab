// harnox.exe and harnox-sim.exe as Explorer sees them: the version of
// project(), the program icon at 16, 32, 48 and 256 pixels, and the manifest
// the loader reads.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "resources/resource_ids.h"
#include "resources/version.h"

namespace {
const char* const programs[] = {"harnox.exe", "harnox-sim.exe"};

// A program of the build folder, two folders above this test's own.
std::string buildProgram(const char* name)
{
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    for (int up = 0; up < 3; ++up) folder.erase(folder.find_last_of("\\/"));
    return folder + "\\" + name;
}

class Module {
public:
    explicit Module(const std::string& path)
        : module_(LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE))
    {
    }
    ~Module()
    {
        if (module_ != nullptr) FreeLibrary(module_);
    }
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    // The bytes of resource `id` of `type`; empty when there is none.
    std::string resource(LPCSTR id, LPCSTR type) const
    {
        if (module_ == nullptr) return {};
        const HRSRC found = FindResourceA(module_, id, type);
        if (found == nullptr) return {};
        const auto* bytes = static_cast<const char*>(LockResource(LoadResource(module_, found)));
        return std::string(bytes, SizeofResource(module_, found));
    }

private:
    HMODULE module_;
};
} // namespace

TEST(ProgramResources, VersionIsTheProjectsInNumbersAndText)
{
    unsigned parts[4] = {0, 0, 0, 0};
    std::sscanf(HARNOX_VERSION, "%u.%u.%u.%u", &parts[0], &parts[1], &parts[2], &parts[3]);
    for (const char* program : programs) {
        const std::string path = buildProgram(program);
        std::vector<char> info(GetFileVersionInfoSizeA(path.c_str(), nullptr));
        ASSERT_FALSE(info.empty()) << path;
        ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, static_cast<DWORD>(info.size()), info.data())) << path;
        VS_FIXEDFILEINFO* fixed = nullptr;
        UINT size = 0;
        ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &size)) << path;
        EXPECT_EQ(fixed->dwFileVersionMS, parts[0] << 16 | parts[1]) << path;
        EXPECT_EQ(fixed->dwFileVersionLS, parts[2] << 16 | parts[3]) << path;
        EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS) << path;
        const std::pair<const char*, std::string> texts[] = {
            {"ProductName", "Harnox"},
            {"ProductVersion", HARNOX_VERSION},
            {"FileVersion", HARNOX_VERSION},
            {"OriginalFilename", program},
        };
        for (const auto& [name, expected] : texts) {
            char* value = nullptr;
            const std::string key = std::string("\\StringFileInfo\\040904B0\\") + name;
            ASSERT_TRUE(VerQueryValueA(info.data(), key.c_str(), reinterpret_cast<void**>(&value), &size)) << path << " " << name;
            EXPECT_EQ(std::string(value), expected) << path << " " << name;
        }
    }
}

// The icon group's entries are 16, 32, 48 and 256 (written 0) pixels, and
// each is an image Windows makes an icon of at its size.
TEST(ProgramResources, ProgramIconHoldsTheFourSizes)
{
    for (const char* program : programs) {
        const Module module(buildProgram(program));
        std::string group = module.resource(MAKEINTRESOURCEA(IconProgram), MAKEINTRESOURCEA(14)); // RT_GROUP_ICON
        ASSERT_GE(group.size(), 6u) << program;
        const auto* bytes = reinterpret_cast<const unsigned char*>(group.data());
        const int count = bytes[4] | bytes[5] << 8;
        ASSERT_EQ(group.size(), 6u + 14u * static_cast<unsigned>(count)) << program;
        std::vector<int> sizes;
        for (int i = 0; i < count; ++i) {
            const unsigned char* entry = bytes + 6 + 14 * i;
            sizes.push_back(entry[0] == 0 ? 256 : entry[0]);
        }
        EXPECT_EQ(sizes, (std::vector<int>{16, 32, 48, 256})) << program;
        for (int size : sizes) {
            const int id = LookupIconIdFromDirectoryEx(reinterpret_cast<BYTE*>(group.data()), TRUE, size, size, 0);
            std::string image = module.resource(MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(3)); // RT_ICON
            ASSERT_FALSE(image.empty()) << program << " " << size;
            const HICON icon = CreateIconFromResourceEx(reinterpret_cast<BYTE*>(image.data()),
                                                        static_cast<DWORD>(image.size()), TRUE, 0x00030000, size, size, 0);
            ASSERT_NE(icon, nullptr) << program << " " << size;
            ICONINFO info{};
            ASSERT_TRUE(GetIconInfo(icon, &info));
            BITMAP bitmap{};
            GetObjectA(info.hbmColor, sizeof bitmap, &bitmap);
            EXPECT_EQ(bitmap.bmWidth, size) << program;
            EXPECT_EQ(bitmap.bmHeight, size) << program;
            DeleteObject(info.hbmColor);
            DeleteObject(info.hbmMask);
            DestroyIcon(icon);
        }
    }
}

TEST(ProgramResources, ManifestAsksForDpiAwarenessCommonControlsUtf8AndNoElevation)
{
    for (const char* program : programs) {
        const std::string manifest =
            Module(buildProgram(program)).resource(MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24)); // RT_MANIFEST
        for (const char* wanted : {"PerMonitorV2, PerMonitor", "true/pm", "Microsoft.Windows.Common-Controls",
                                   "<activeCodePage xmlns=\"http://schemas.microsoft.com/SMI/2019/WindowsSettings\">UTF-8",
                                   "level=\"asInvoker\""}) {
            EXPECT_NE(manifest.find(wanted), std::string::npos) << program << " lacks " << wanted;
        }
    }
}
