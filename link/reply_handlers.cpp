#include "link/reply_handlers.h"

#include "link/target.h"

void registerReplyStates(Target& target, std::span<const ReplyHandlerRow> rows, AbandonHandler abandon)
{
    ReplyHandlers& handlers = target.handlers;
    for (const ReplyHandlerRow& row : rows) handlers.read[static_cast<int>(row.state)] = row.read;
    if (abandon != nullptr && handlers.layers < ReplyHandlers::MaxLayers) {
        handlers.abandon[handlers.layers++] = abandon;
    }
}
