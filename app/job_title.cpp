#include "app/job_title.h"

#include <cstdio>

#include "app/stepping_commands.h"
#include "flash/flash_progress.h"
#include "flash/flash_target.h"
#include "platform/platform.h"
#include "resources/resource_ids.h"
#include "resources/strings.h"

namespace {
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
    char title[160];
    if (target.serialLink == InvalidSerialLink) {
        std::snprintf(title, sizeof title, "%s - no line", name);
        setTitle(target, title);
        return;
    }
    char stepping[56];
    if (steppingTitle(target, stepping, sizeof stepping) != nullptr) {
        std::snprintf(title, sizeof title, "%s - %s", name, stepping);
        setTitle(target, title);
        return;
    }
    const FlashProgress progress = flashProgress(target);
    if (progress.job == nullptr) {
        setTitle(target, name);
        return;
    }
    const long percent = progress.total > 0 ? progress.done * 100 / progress.total : 100;
    std::snprintf(title, sizeof title, "%s - %s %ld %%", name, progress.job, percent);
    setTitle(target, title);
}
