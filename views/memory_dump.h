#pragma once
// The bytes that "&Display Memory" read, in rows of up to 40 values.

#include "platform/platform.h"

void paintMemoryDump(PaintContext& context);
