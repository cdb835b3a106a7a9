#pragma once

// The trial moves that the movement step and the shift step share.

#include "world/physics/Physical.h"

/// Moves and turns the body by its speeds over the present time step.
inline void AdvancePlacement(CPhysical& body) {
    body.AdvancePosition();
    body.AdvanceRotation();
    body.matrix.Orthonormalise();
}

inline void RestorePlacement(CPhysical& body, const CMatrix& placement) {
    body.matrix = placement;
    body.matrix.WriteAttached();
}

/// Accepts the body's present place as the end of its move for this frame.
inline void FinishMove(CPhysical& body) {
    body.flags.Clear(EntityFlag::Stuck);
    body.flags.Set(EntityFlag::Moved);
    body.RelinkIntoSectors();
}
