#include "platform/win32_error.h"

#include <cstdio>
#include <cstring>
#include <windows.h>

const char* win32ErrorText(unsigned long code)
{
    static char text[256];
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                        code, 0, text, sizeof text, nullptr);
    if (length == 0) {
        std::snprintf(text, sizeof text, "error %lu", code);
        return text;
    }
    size_t end = std::strlen(text);
    while (end > 0 && (text[end - 1] == '\r' || text[end - 1] == '\n' || text[end - 1] == '.' || text[end - 1] == ' ')) {
        --end;
    }
    text[end] = '\0';
    return text;
}
