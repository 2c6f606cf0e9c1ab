// harnox-windows-icon FILE SIZE...: writes the program icon at each SIZE
// (16 to 256) into the Windows icon file FILE. Built for the build machine
// and run by the Windows build; not installed.
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "packaging/windows/windows_icon.h"

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: harnox-windows-icon FILE SIZE...\n");
        return 2;
    }
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 16 || size > 256) {
            std::fprintf(stderr, "harnox-windows-icon: no icon of size \"%s\"\n", argv[i]);
            return 2;
        }
        sizes.push_back(size);
    }
    const std::string bytes = windowsIconFile(sizes);
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
        std::fprintf(stderr, "harnox-windows-icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
