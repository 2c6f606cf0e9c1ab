#include "app/job_title.h"

#include <cstdio>

#include "flash/flash_progress.h"
#include "platform/platform.h"
#include "resources/resource_ids.h"
#include "resources/strings.h"

void showJobInTitle(const FlashTarget& target)
{
    char name[100];
    loadResourceString(StringAppTitle, name, sizeof name);
    const FlashProgress progress = flashProgress(target);
    if (progress.job == nullptr) {
        platform().setWindowTitle(name);
        return;
    }
    const long percent = progress.total > 0 ? progress.done * 100 / progress.total : 100;
    char title[160];
    std::snprintf(title, sizeof title, "%s - %s %ld %%", name, progress.job, percent);
    platform().setWindowTitle(title);
}
