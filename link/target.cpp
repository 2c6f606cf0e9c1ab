#include "link/target.h"

#include "link/debug_states.h"
#include "link/frame_script.h"

Target::Target()
{
    registerDebugStates(*this);
    registerScriptStates(*this);
}

void reportOutcome(Target& target, const Outcome& outcome)
{
    // Before the receiver, whose notice shows the title.
    activitySeesOutcome(target, outcome);
    if (target.outcomeReceiver) target.outcomeReceiver(outcome);
    steppingSeesOutcome(target, outcome);
    windowWatchpointSeesOutcome(target, outcome);
    watchListSeesOutcome(target, outcome);
}
