#include "link/target.h"

#include "link/debug_states.h"

Target::Target() { registerDebugStates(*this); }

void reportOutcome(Target& target, const Outcome& outcome)
{
    if (target.outcomeReceiver) target.outcomeReceiver(outcome);
}
