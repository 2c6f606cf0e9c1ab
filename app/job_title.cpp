#include "app/job_title.h"

#include <cstdio>

#include "app/stepping_commands.h"
#include "flash/flash_progress.h"
#include "flash/flash_target.h"
#include "platform/platform.h"
#include "resources/resource_ids.h"
#include "resources/strings.h"

namespace {
// What the board does, the most pressing first; null when there is nothing to tell.
const char* boardDoing(const FlashTarget& target, char* text, int size)
{
    const auto length = static_cast<size_t>(size);
    if (target.activity.silent) {
        std::snprintf(text, length, "no answer from the board");
        return text;
    }
    if (steppingTitle(target, text, size) != nullptr) return text;
    const FlashProgress progress = flashProgress(target);
    if (progress.job != nullptr) {
        const long percent = progress.total > 0 ? progress.done * 100 / progress.total : 100;
        std::snprintf(text, length, "%s %ld %%", progress.job, percent);
        return text;
    }
    if (target.activity.running) {
        std::snprintf(text, length, "running");
        return text;
    }
    return steppingEndText(target, text, size);
}

// The title, with the file of the symbols in use after it.
void setTitle(const FlashTarget& target, const char* title)
{
    if (target.symbolsFileName.empty()) {
        platform().setWindowTitle(title);
        return;
    }
    char named[400];
    std::snprintf(named, sizeof named, "%s - symbols of %s", title, target.symbolsFileName.c_str());
    platform().setWindowTitle(named);
}
} // namespace

void showJobInTitle(const FlashTarget& target)
{
    char name[100];
    loadResourceString(StringAppTitle, name, sizeof name);
    char doing[120];
    const char* said = target.serialLink == InvalidSerialLink ? "no line" : boardDoing(target, doing, sizeof doing);
    if (said == nullptr) {
        setTitle(target, name);
        return;
    }
    char title[240];
    std::snprintf(title, sizeof title, "%s - %s", name, said);
    setTitle(target, title);
}
