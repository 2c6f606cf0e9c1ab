#include "symbols/source_files.h"

#include <cstdio>

#include "symbols/symbol_table.h"
#include "symbols/whole_file.h"

namespace {
std::string baseName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Lines end at LF, a CR before it dropped; a last line without its LF counts.
std::vector<std::string> linesOf(const std::vector<char>& bytes)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = start;
        while (end < bytes.size() && bytes[end] != '\n') ++end;
        const size_t length = end > start && bytes[end - 1] == '\r' ? end - start - 1 : end - start;
        lines.emplace_back(&bytes[start], length);
        start = end + 1;
    }
    return lines;
}
} // namespace

void readSourceFile(const std::string& elfFolder, SourceFile& source)
{
    source.lines.clear();
    source.tooLarge.clear();
    const std::string places[] = {elfFolder + "/" + baseName(source.path), source.path};
    for (const std::string& place : places) {
        std::vector<char> bytes;
        int reason = 0;
        const WholeFileRead read = readWholeFile(place.c_str(), MaxSourceFileBytes, bytes, reason);
        if (read == WholeFileRead::TooLarge) {
            source.tooLarge = place;
            return;
        }
        if (read != WholeFileRead::Read) continue;
        source.lines = linesOf(bytes);
        return;
    }
}

std::vector<std::string> unreadSourceTexts(const SymbolTable& table)
{
    std::vector<std::string> texts;
    for (const SourceFile& source : table.files) {
        if (source.tooLarge.empty()) continue;
        char text[80];
        std::snprintf(text, sizeof text, ": a source file larger than %lld MiB, left unread (its lines show no text)",
                      static_cast<long long>(MaxSourceFileBytes >> 20));
        texts.push_back(source.tooLarge + text);
    }
    return texts;
}
