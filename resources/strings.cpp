#include "resources/strings.h"

#include "resources/resource_ids.h"

namespace {
struct StringEntry {
    int id;
    const char* text;
};
constexpr StringEntry stringTable[] = {
    {StringAppTitle, "Harnox"},
    {StringWindowClass, "HARNOX"},
};
} // namespace

int loadResourceString(int id, char* buffer, int size)
{
    if (size <= 0) return 0;
    for (const StringEntry& entry : stringTable) {
        if (entry.id != id) continue;
        int n = 0;
        while (entry.text[n] != '\0' && n < size - 1) {
            buffer[n] = entry.text[n];
            ++n;
        }
        buffer[n] = '\0';
        return n;
    }
    buffer[0] = '\0';
    return 0;
}
