#pragma once

// What the pedestrian's reactions to a collision share.

#include "base/Vector.h"
#include "world/collision/Shapes.h"

class CEntity;
class CPed;

enum class BoxSide { Behind, InFront, Left, Right };

/// The side of a box, turned to `boxHeading`, on which somebody stands who sees its centre at `bearing`.
BoxSide GetSideOfBox(const CBox3D& box, float boxHeading, float bearing);

/// Turns it aside, stops it or sends it over a building or a fence.
void ReactToWall(CPed& ped, CEntity& wall);
