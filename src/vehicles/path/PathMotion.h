#pragma once

#include "base/Vector.h"

class CVehicle;
class CMatrix;

/// The menu holds the ferries, trains and helicopters still.
bool IsTransportFrozen();

/// Rows for a body whose rear is at `rear` and front at `front`; (1, 0, 0) forward where they meet.
CMatrix PlacementBetween(const CVector& rear, const CVector& front);

/// Makes the vehicles and people around `point`, within 1.5 in height of `self`, record what they touch, so that
/// their collisions meet a train or ferry that nothing else stops. `wake` also takes them off their rest.
void MarkEntitiesAhead(CVehicle& self, const CVector2D& point, bool wake);

/// The end of every step that places a vehicle by hand: render frame, sectors and the moved mark.
void FinishPlacedStep(CVehicle& vehicle);

/// For a ferry or train near enough to be drawn: asks for its fixed `model` while it and the player are on the same
/// side of height 0, and instances the model on the vehicle once it has loaded.
void KeepFixedModel(CVehicle& vehicle, int model);
