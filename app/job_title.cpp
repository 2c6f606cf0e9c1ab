#include "app/job_title.h"

#include <cstdio>

#include "app/stepping_commands.h"
#include "flash/flash_progress.h"
#include "flash/flash_target.h"
#include "platform/platform.h"
#include "resources/resource_ids.h"
#include "resources/strings.h"

void showJobInTitle(const FlashTarget& target)
{
    char name[100];
    loadResourceString(StringAppTitle, name, sizeof name);
    char title[240];
    if (target.serialLink == InvalidSerialLink) {
        std::snprintf(title, sizeof title, "%s - no line", name);
        platform().setWindowTitle(title);
        return;
    }
    char stepping[56];
    if (steppingTitle(target, stepping, sizeof stepping) != nullptr) {
        std::snprintf(title, sizeof title, "%s - %s", name, stepping);
        platform().setWindowTitle(title);
        return;
    }
    const FlashProgress progress = flashProgress(target);
    if (progress.job == nullptr) {
        char end[120];
        if (steppingEndText(target, end, sizeof end) != nullptr) {
            std::snprintf(title, sizeof title, "%s - %s", name, end);
            platform().setWindowTitle(title);
        } else {
            platform().setWindowTitle(name);
        }
        return;
    }
    const long percent = progress.total > 0 ? progress.done * 100 / progress.total : 100;
    std::snprintf(title, sizeof title, "%s - %s %ld %%", name, progress.job, percent);
    platform().setWindowTitle(title);
}
