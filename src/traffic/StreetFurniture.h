#pragma once

#include "base/Vector.h"

#include <optional>

class CEntity;

/// Where the pole or trunk of a traffic light, lamp post or tree stands; nothing for any other entity.
std::optional<CVector> FindStreetFurniturePole(const CEntity& entity);
