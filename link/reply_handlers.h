#pragma once
// The table through which the reply parser hands each byte to the layer that
// owns the current reply state. Each layer registers its rows once, when its
// target is made.

#include <cstdint>
#include <span>

#include "link/target_state.h"

struct Target;

// Reads the newest byte in a state; `count` bytes are held in `buffer`, the
// newest at count - 1. Returns how many to keep.
using ReplyHandler = int32_t (*)(Target& target, uint8_t* buffer, int32_t count);

// Drops what a layer's transaction under way holds: a command arms another state.
using AbandonHandler = void (*)(Target& target);

struct ReplyHandlerRow {
    ReplyState state;
    ReplyHandler read;
};

struct ReplyHandlers {
    static constexpr int MaxLayers = 4;
    ReplyHandler read[ReplyStateCount] = {};
    AbandonHandler abandon[MaxLayers] = {};
    int layers = 0;
};

// Registers a layer's states and, when it has one, what it drops whenever a
// command arms a state.
void registerReplyStates(Target& target, std::span<const ReplyHandlerRow> rows, AbandonHandler abandon = nullptr);
