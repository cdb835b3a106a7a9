#pragma once

// Steps that several families of objectives share.

class CPed;

/// Walks the ped to its objective point, turns it to the objective's heading, and on arrival hands it to its
/// attractor's queue. False when the completion check is to be left out this frame.
bool ApproachObjectivePoint(CPed& ped);

/// Once the objective delay has passed and the ped is on foot, ends the order and sends the ped off in its stored
/// wander direction.
void WanderOffOnceDue(CPed& ped);
