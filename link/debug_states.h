#pragma once
// The reply states of the debug and memory commands and of the stop
// sequence: the tail-reading states Idle to ArmBreakpoint2 and the data
// states AwaitPartId to SwallowReplyByte.

struct Target;

void registerDebugStates(Target& target);
