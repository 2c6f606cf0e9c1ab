#pragma once
// The bytes that "&Display Memory" read, in rows of up to 40 values.

#include "platform/platform.h"

struct Target;

void paintMemoryDump(const Target& target, PaintContext& context);
