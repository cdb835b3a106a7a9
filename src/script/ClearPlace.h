#pragma once

#include "base/Vector.h"

class CEntity;

/// Removes the vehicles and peds that the entity would touch at that point, except those that the game must keep.
void RemoveEntitiesOverlapping(const CVector& point, CEntity& entity);
