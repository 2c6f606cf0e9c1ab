#include "platform/platform.h"

#include "resources/resource_ids.h"

namespace {
Platform* installed = nullptr;
}

void installPlatform(Platform* implementation) { installed = implementation; }

Platform& platform() { return *installed; }

int defaultWindowProcedure(const Message& message)
{
    if (message.kind == MessageKind::Close) {
        platform().destroyMainWindow();
    }
    return 0;
}

void Platform::waitForEvent(const WaitHandle* handles, int count, int milliseconds)
{
    waitForHandles(handles, count, milliseconds);
}

void requestRepaint() { platform().repaintMainWindow(); }

bool noticeDialogProc(DialogHandle dialog, DialogEvent event, int controlId)
{
    switch (event) {
    case DialogEvent::Init:
        if (const char* message = platform().dialogParameter(dialog)) {
            platform().setItemText(dialog, ControlNoticeText, message);
        }
        return true;
    case DialogEvent::Command:
        if (controlId == DialogOk || controlId == DialogCancel) {
            platform().endDialog(dialog, controlId);
            return true;
        }
        return false;
    }
    return false;
}

void showNotice(int dialogId, const char* message)
{
    platform().runDialog(dialogId, noticeDialogProc, message);
}
