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
    // Before the receiver, whose notice shows the title and whose repaint
    // shows no reason of an earlier stop.
    activitySeesOutcome(target, outcome);
    windowWatchpointSeesOutcome(target, outcome);
    if (target.outcomeReceiver) target.outcomeReceiver(outcome);
    steppingSeesOutcome(target, outcome);
    watchListSeesOutcome(target, outcome);
}
